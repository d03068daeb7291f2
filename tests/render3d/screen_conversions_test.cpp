// Between the 640 × 480 screen and the world, with the camera at (0, 0, -10) looking at the origin
// unless a case says otherwise.

#include "render3d/screen_conversions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "render3d/math/matrices.h"
#include "tests/support/test_cases.h"

namespace render3d {
namespace {

constexpr D3DVECTOR kCamera{0, 0, -10};
constexpr D3DVECTOR kTarget{0, 0, 0};

struct ProjectionCase {
    std::string name;
    D3DVECTOR point;
    bool onScreen;
    ScreenPoint expected;
};

class Projection : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(Projection, OfAWorldPoint) {
    const ProjectionCase& c = GetParam();
    const std::optional<ScreenPoint> point = convert3Dto2D(c.point, kCamera, kTarget, identityMatrix());
    ASSERT_EQ(point.has_value(), c.onScreen);
    if (!point) return;
    EXPECT_EQ(point->x, c.expected.x);
    EXPECT_EQ(point->y, c.expected.y);
}

// The view is 2 tan 10° × 10 high at depth 10 (about 3.53) and 4 / 3 of that wide; y grows down the
// screen. Behind the camera the division by w′ turns the point over, and only x′ and y′ are tested.
INSTANTIATE_TEST_SUITE_P(
    Cases, Projection,
    ::testing::Values(ProjectionCase{"Centre", {0, 0, 0}, true, {320, 240}},
                      ProjectionCase{"UpAndRight", {1, 0.5f, 0}, true, {456, 171}},
                      ProjectionCase{"BeyondTheSide", {5, 0, 0}, false, {}},
                      ProjectionCase{"BeyondTheTop", {0, 2, 0}, false, {}},
                      ProjectionCase{"BehindTheCamera", {1, 0.5f, -20}, true, {183, 308}},
                      ProjectionCase{"NotANumber", {std::numeric_limits<float>::quiet_NaN(), 0, 0}, false, {}}),
    testing_support::NameField());

TEST(ScreenToWorld, CornerAndBackWithinAPixel) {
    const D3DVECTOR corner = convert2Dto3D(640, 0, 10, kCamera, kTarget);
    EXPECT_NEAR(corner.x, 2.35f, 0.01f);
    EXPECT_NEAR(corner.y, 1.76f, 0.01f);
    EXPECT_NEAR(corner.z, 0.0f, 1e-5f);
    EXPECT_EQ(convert2Dto3D(320, 240, 10, kCamera, kTarget).x, 0.0f);

    const D3DVECTOR point = convert2Dto3D(480, 120, 10, kCamera, kTarget);
    EXPECT_NEAR(point.x, 1.18f, 0.01f);
    EXPECT_NEAR(point.y, 0.88f, 0.01f);
    const std::optional<ScreenPoint> back = convert3Dto2D(point, kCamera, kTarget, identityMatrix());
    ASSERT_TRUE(back);
    EXPECT_LE(std::abs(back->x - 480), 1);
    EXPECT_LE(std::abs(back->y - 120), 1);
}

// With the camera on its target there is no look-at: the frame's own view stands in for it.
TEST(ScreenToWorld, CameraOnItsTargetUsesTheFramesView) {
    D3DMATRIX frameView;
    ASSERT_EQ(buildLookAtMatrix(frameView, {10, 0, 0}, {0, 0, 0}, {0, 1, 0}), kStatusOk);
    const std::optional<ScreenPoint> seen = convert3Dto2D({0, 0, 1}, {3, 3, 3}, {3, 3, 3}, frameView);
    ASSERT_TRUE(seen);
    // The camera at +X looking back to the origin has +Z on its right.
    EXPECT_GT(seen->x, 320);
    EXPECT_EQ(seen->y, 240);
}

}  // namespace
}  // namespace render3d
