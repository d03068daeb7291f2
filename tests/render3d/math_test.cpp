/*
 * Table-driven tests of the render3d math helpers: each case runs a lambda that flattens its
 * result into a vector of floats and compares it with the expected vector. Matrices go through
 * bit_cast into their sixteen elements. A builder's return status is added in front of those
 * elements as 0 or 1. The builder writes into a sentinel matrix, so the cases show both whether a
 * builder fails and that a failing builder leaves its output untouched. A few plain tests cover
 * cases that exact bit comparison or a single tolerance cannot express.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "render3d/math/camera_facing.h"
#include "render3d/math/matrices.h"
#include "render3d/math/scalars.h"
#include "render3d/math/vectors.h"
#include "tests/support/test_cases.h"

namespace render3d {
namespace {

using Values = std::vector<float>;

Values elements(const D3DMATRIX& m) {
    // bit_cast only compiles when D3DMATRIX is trivially copyable and exactly sixteen floats in
    // size, so the flattening follows the struct's memory order, _11 through _44.
    const auto array = std::bit_cast<std::array<float, 16>>(m);
    return Values(array.begin(), array.end());
}

D3DMATRIX matrixOf(std::array<float, 16> values) {
    return std::bit_cast<D3DMATRIX>(values);
}

// A matrix that no builder produces, to see whether a failing builder wrote its output.
D3DMATRIX sentinel() {
    return matrixOf({7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7});
}

// Runs a builder into a sentinel matrix; the status comes first, then the sixteen elements.
Values statusAndMatrix(const std::function<Status(D3DMATRIX&)>& build) {
    D3DMATRIX m = sentinel();
    const Status status = build(m);
    // Any status other than kStatusOk becomes 1, so the expected vectors do not depend on which
    // failure code a builder returns.
    Values result{static_cast<float>(status == kStatusOk ? 0 : 1)};
    const Values rest = elements(m);
    result.insert(result.end(), rest.begin(), rest.end());
    return result;
}

Values okAnd(const D3DMATRIX& m) {
    Values result{0};
    const Values rest = elements(m);
    result.insert(result.end(), rest.begin(), rest.end());
    return result;
}

Values failedUntouched() {
    Values result{1};
    const Values rest = elements(sentinel());
    result.insert(result.end(), rest.begin(), rest.end());
    return result;
}

struct MathCase {
    const char* name;
    std::function<Values()> actual;
    Values expected;
};

void PrintTo(const MathCase& c, std::ostream* out) {
    *out << c.name << ": expects " << testing::PrintToString(c.expected);
}

const float kCot10 = 5.67128182f;  // cot (10 degrees)
// Far over far minus near, with near 1 and far 1000; the perspective case expects kQ at _33 and
// -kQ, that is -near·far/(far-near), at _43.
const float kQ = 1000.0f / 999.0f;

const MathCase kCases[] = {
    {"LookAtAlongZGivesIdentityRotation",
     [] {
         return statusAndMatrix([](D3DMATRIX& m) { return buildLookAtMatrix(m, {0, 0, -10}, {0, 0, 0}, {0, 1, 0}); });
     },
     okAnd(matrixOf({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1}))},
    {"LookAtWithUpAlongViewFallsBackToZ",
     [] {
         return statusAndMatrix([](D3DMATRIX& m) { return buildLookAtMatrix(m, {0, 10, 0}, {0, 0, 0}, {0, 1, 0}); });
     },
     okAnd(matrixOf({1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 10, 1}))},
    {"LookAtEyeOnTargetFailsUntouched",
     [] { return statusAndMatrix([](D3DMATRIX& m) {
              return buildLookAtMatrix(m, {1, 2, 3}, {1, 2, 3}, {0, 1, 0});
          }); },
     failedUntouched()},
    {"PerspectiveOfTheEngine",
     [] { return statusAndMatrix([](D3DMATRIX& m) { return buildPerspectiveMatrix(m, 0.3490658f, 0.75f, 1, 1000); }); },
     okAnd(matrixOf({0.75f * kCot10, 0, 0, 0, 0, kCot10, 0, 0, 0, 0, kQ, 1, 0, 0, -kQ, 0}))},
    {"PerspectiveNearEqualsFarFailsUntouched",
     [] { return statusAndMatrix([](D3DMATRIX& m) { return buildPerspectiveMatrix(m, 0.3490658f, 0.75f, 5, 5); }); },
     failedUntouched()},
    {"PerspectiveWithoutFieldOfViewFailsUntouched",
     [] { return statusAndMatrix([](D3DMATRIX& m) { return buildPerspectiveMatrix(m, 0.0f, 0.75f, 1, 1000); }); },
     failedUntouched()},
    {"WrapAngleNegativeAddsOneTurn", [] { return Values{wrapAngle(-0.5f)}; }, {5.78f}},
    {"WrapAngleOneTurnIsZero", [] { return Values{wrapAngle(6.28f)}; }, {0.0f}},
    {"WrapAngleSubtractsOnlyOnce", [] { return Values{wrapAngle(13.0f)}; }, {6.72f}},
    {"HeadingPlusZ", [] { return Values{headingYaw(0, 5)}; }, {3.14f}},
    {"HeadingMinusZ", [] { return Values{headingYaw(0, -5)}; }, {0.0f}},
    {"HeadingPlusX", [] { return Values{headingYaw(1, 0)}; }, {4.71f}},
    {"AxisRotationTurnsTheOtherWay",
     [] {
         // The axis has length 2, yet the result equals a Y rotation by the negated angle, so the
         // axis length does not scale the rotation.
         return elements(buildAxisRotation({0, 2, 0}, 0.7f));
     },
     elements(buildRotationY(-0.7f))},
    {"RotationXTurnsYTowardsZ", [] { return elements(buildRotationX(1.5707964f)); },
     elements(matrixOf({1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1}))},
    {"RotationZTurnsXTowardsY",
     [] {
         const D3DVECTOR p = transformPoint({1, 0, 0}, buildRotationZ(1.5707964f));
         return Values{p.x, p.y, p.z};
     },
     {0, 1, 0}},
    {"ScaleThenTranslate",
     [] {
         D3DMATRIX scale = identityMatrix(), translate = identityMatrix();
         scale._11 = scale._22 = scale._33 = 2;
         translate._41 = 10;
         // (1,1,1) scaled by 2 is (2,2,2), then moved 10 along x gives (12,2,2), showing
         // multiplyMatrix(a, b) applies a before b.
         const D3DVECTOR p = transformPoint({1, 1, 1}, multiplyMatrix(scale, translate));
         return Values{p.x, p.y, p.z};
     },
     {12, 2, 2}},
    {"NormalizeDividesByLength",
     [] {
         const D3DVECTOR v = normalizeVector({3, 0, 4});
         return Values{v.x, v.y, v.z};
     },
     {0.6f, 0, 0.8f}},
    {"DegreeTable",
     [] {
         // The table uses full π, unlike wrapAngle's 6.28: entry 90 is π/2 and entry 359 is
         // 359·2π/360 ≈ 6.2657320.
         return Values{degreeTable()[0], degreeTable()[90], degreeTable()[359]};
     },
     {0.0f, 1.5707964f, 6.2657320f}},
    {"WholeDegreesCutWrapAndRefuseWhatHasNoInteger",
     [] {
         const float values[] = {
             90.7f, 360, -90, -0.5f, 725.9f, -2147483648.0f, 1e20f, -1e20f, std::numeric_limits<float>::quiet_NaN()};
         Values degrees;
         // The results show truncation toward zero, then wrapping into 0..359: 725.9 gives 725 -
         // 720 = 5, -90 gives 270, and -2147483648 gives -128 + 360 = 232. Infinite-like and NaN
         // inputs give 0.
         for (const float v : values) degrees.push_back(static_cast<float>(wholeDegree(v)));
         return degrees;
     },
     {90, 0, 270, 0, 5, 232, 0, 0, 0}},
    {"FacingACameraLevelBehind",
     [] {
         const CameraFacing f = lookAtCameraAngles({0, 0, 10}, {0, 0, 0});
         return Values{f.rx, f.ry};
     },
     {360, 180}},
    {"FacingACameraToTheSide",
     [] {
         const CameraFacing f = lookAtCameraAngles({10, 2, 0}, {0, 2, 0});
         return Values{f.rx, f.ry};
     },
     {360, 270}},
};

class MathEdgeCase : public testing::TestWithParam<MathCase> {};

TEST_P(MathEdgeCase, MatchesExpected) {
    const Values actual = GetParam().actual();
    const Values& expected = GetParam().expected;
    ASSERT_EQ(actual.size(), expected.size());
    // The tolerance is absolute, so for angles in degrees such as 360 it demands agreement to
    // float precision.
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 2e-6f) << "element " << i;
}

INSTANTIATE_TEST_SUITE_P(Math, MathEdgeCase, testing::ValuesIn(kCases), testing_support::NameField());

TEST(MatrixProduct, OrderMatters) {
    const D3DMATRIX x = buildRotationX(0.5f), y = buildRotationY(0.3f);
    // Vectors are compared element by element and exactly, so any difference at all between the
    // two products passes.
    EXPECT_NE(elements(multiplyMatrix(x, y)), elements(multiplyMatrix(y, x)));
}

// The table's sine and cosine of each whole degree are the library's, bit for bit, so rotations
// built from either are the same.
TEST(DegreeSineCosine, AreTheLibrarysOfTheTableEntries) {
    for (int i = 0; i < 360; ++i) {
        // Comparing the bit patterns rather than using a tolerance catches even one-ulp
        // differences between the table and floatSin or floatCos.
        EXPECT_EQ(std::bit_cast<uint32_t>(degreeSineCosine()[i].sine),
                  std::bit_cast<uint32_t>(floatSin(degreeTable()[i])));
        EXPECT_EQ(std::bit_cast<uint32_t>(degreeSineCosine()[i].cosine),
                  std::bit_cast<uint32_t>(floatCos(degreeTable()[i])));
    }
}

// A camera below: the pitch is the turn of the direction in the plane the yaw faces, in degrees of
// 3.14 to the half turn.
TEST(CameraFacing, LooksUpAtACameraBelow) {
    const CameraFacing f = lookAtCameraAngles({0, 10, 10}, {0, 0, 0});
    EXPECT_FLOAT_EQ(f.ry, 180.0f);
    // atan2(10, 10) is about 0.785, so (6.28 - 0.785)·180/3.14 ≈ 314.98 and rx is about 45.02,
    // using the engine's 3.14 half turn.
    EXPECT_NEAR(f.rx, 360.0f - (6.28f - std::atan2(10.0f, 10.0f)) * 180.0f / 3.14f, 1e-4f);
}

TEST(NormalizeVector, ZeroVectorIsNotFinite) {
    const D3DVECTOR v = normalizeVector({0, 0, 0});
    // Only x is checked; a zero length makes the division produce a non-finite value rather than
    // fail.
    EXPECT_FALSE(std::isfinite(v.x));
}

}  // namespace
}  // namespace render3d
