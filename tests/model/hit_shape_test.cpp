#include "model/hit_shape.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/model/model_fixtures.h"

namespace model {
namespace {

using test::crlf;

// A mesh of the given positions and triangles (index triples), no materials.
std::string meshOf(const std::vector<std::array<float, 3>>& positions, const std::vector<std::array<int, 3>>& faces) {
    std::vector<std::string> lines = {"Mesh {", std::to_string(positions.size()) + ";"};
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const auto& p = positions[i];
        lines.push_back(std::to_string(p[0]) + ";" + std::to_string(p[1]) + ";" + std::to_string(p[2]) + ";" +
                        (i + 1 < positions.size() ? "," : ";"));
    }
    lines.push_back(std::to_string(faces.size()) + ";");
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const auto& f = faces[i];
        lines.push_back("3;" + std::to_string(f[0]) + "," + std::to_string(f[1]) + "," + std::to_string(f[2]) + ";" +
                        (i + 1 < faces.size() ? "," : ";"));
    }
    lines.push_back("}");
    return crlf(lines);
}

const std::vector<std::array<float, 3>> kCubeCorners = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 1, -0.5f},
                                                        {-0.5f, 1, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f},
                                                        {0.5f, 1, 0.5f},   {-0.5f, 1, 0.5f}};
const std::vector<std::array<int, 3>> kCubeFaces = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                                    {3, 7, 6}, {3, 6, 2}, {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}};

class HitShapeTest : public ::testing::Test {
protected:
    testing_support::GameFolder folder;
    HitShape shape;
};

TEST_F(HitShapeTest, ACubeHasSixPlanes) {
    folder.write("cube.x", meshOf(kCubeCorners, kCubeFaces));
    EXPECT_TRUE(loadHitShape(shape, "cube.x", 2.0f));
    EXPECT_EQ(shape.planeCount, 6);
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
    EXPECT_EQ(shape.radius, 2.0f);
}

TEST_F(HitShapeTest, FiftyPlanesAtMost) {
    std::vector<std::array<float, 3>> corners;
    std::vector<std::array<int, 3>> faces;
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
    EXPECT_FALSE(loadHitShape(shape, "none.x", 1.0f));
    EXPECT_EQ(shape.planeCount, 0);
    EXPECT_EQ(shape.radius, 0.0f);
}

}  // namespace
}  // namespace model
