/*
 * Loads collision shapes from .x meshes at a scale and checks what loadHitShape builds. Coplanar
 * triangles share one plane, holding a normal and a scaled offset d. The radius comes from the
 * farthest corner, and triangles without a normal are skipped. Loading stops at 50 planes, and a
 * missing file leaves the shape empty.
 */
#include "model/hit_shape.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/model/model_fixtures.h"

namespace model {
namespace {

using test::kCubeCorners;
using test::kCubeFaces;
using test::meshOf;

class HitShapeTest : public ::testing::Test {
protected:
    testing_support::GameFolder folder;
    HitShape shape;
};

TEST_F(HitShapeTest, ACubeHasSixPlanes) {
    folder.write("cube.x", meshOf(kCubeCorners, kCubeFaces));
    EXPECT_TRUE(loadHitShape(shape, "cube.x", 2.0f));
    EXPECT_EQ(shape.planeCount, 6);
    // The corners (±0.5, 1, ±0.5) lie √1.5 ≈ 1.22 from the mesh origin, and scale 2 doubles that.
    EXPECT_FLOAT_EQ(shape.radius, 2.0f * std::sqrt(0.5f * 0.5f * 2 + 1));
    // The top: normal up, through a scaled corner.
    const HitPlaneRecord& top = shape.planes[3];
    EXPECT_EQ(top.normal.y, 1.0f);
    EXPECT_EQ(top.d, 2.0f);
    EXPECT_EQ(shape.hitPlane, -1);
}

TEST_F(HitShapeTest, TrianglesWithoutANormalGiveNoPlane) {
    folder.write("flat.x", meshOf({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1}}, {{0, 1, 2}, {0, 0, 0}, {0, 3, 1}}));
    EXPECT_TRUE(loadHitShape(shape, "flat.x", 1.0f));
    EXPECT_EQ(shape.planeCount, 1);
    // Only {0, 3, 1} has a normal. The radius 2 still comes from corner (2, 0, 0), which only a
    // refused triangle uses.
    EXPECT_EQ(shape.radius, 2.0f);
}

TEST_F(HitShapeTest, FiftyPlanesAtMost) {
    std::vector<std::array<float, 3>> corners;
    std::vector<std::array<int, 3>> faces;
    // Sixty triangles through the z axis, 0.1 radian apart, each in its own plane.
    for (int i = 0; i < 60; ++i) {
        const float a = static_cast<float>(i) * 0.1f;
        corners.push_back({0, 0, 0});
        corners.push_back({std::cos(a), std::sin(a), 0});
        corners.push_back({0, 0, 1});
        faces.push_back({3 * i, 3 * i + 1, 3 * i + 2});
    }
    folder.write("fan.x", meshOf(corners, faces));
    EXPECT_FALSE(loadHitShape(shape, "fan.x", 1.0f));
    EXPECT_EQ(shape.planeCount, 50);
}

TEST_F(HitShapeTest, AMissingMeshGivesNoPlanes) {
    folder.write("cube.x", meshOf(kCubeCorners, kCubeFaces));
    ASSERT_TRUE(loadHitShape(shape, "cube.x", 1.0f));
    // The failed load also clears what the earlier load left.
    EXPECT_FALSE(loadHitShape(shape, "none.x", 1.0f));
    EXPECT_EQ(shape.planeCount, 0);
    EXPECT_EQ(shape.radius, 0.0f);
}

}  // namespace
}  // namespace model
