// Each golden image shows one rule of the rasterizer; exact pixel checks sit beside them where a
// number says it more clearly than a picture. The scenes are in golden_scenes.cpp.

#include <gtest/gtest.h>

#include <algorithm>

#include "canvas.h"
#include "golden_scenes.h"
#include "tests/support/test_cases.h"

namespace platform {
namespace {

// A canvas of the scene's size with the scene drawn on it.
Canvas drawScene(const std::string& name) {
    const GoldenScene& scene = goldenScene(name);
    Canvas canvas(scene.size, scene.size);
    scene.draw(canvas.device());
    return canvas;
}

class RasterizerGoldenScene : public testing::TestWithParam<GoldenScene> {};

TEST_P(RasterizerGoldenScene, MatchesItsGoldenImage) {
    Canvas canvas(GetParam().size, GetParam().size);
    GetParam().draw(canvas.device());
    expectMatchesGolden(canvas, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Scenes, RasterizerGoldenScene, testing::ValuesIn(goldenScenes()),
                         testing_support::NameField());

TEST(RasterizerGolden, SharedEdgeUnderAdditiveBlendHasNoSeamAndNoOverlap) {
    const Canvas canvas = drawScene("shared_edge_additive");
    // Centres inside: columns 4 … 28, rows 5 … 27.
    EXPECT_EQ(canvas.countPixels(0x606060), 25 * 23);
    EXPECT_EQ(canvas.countPixels(0xC0C0C0), 0);
}

TEST(RasterizerGolden, DepthTestKeepsTheNearerSurfaceWhateverTheOrder) {
    const Canvas canvas = drawScene("depth_order");
    EXPECT_EQ(canvas.pixel(5, 16), 0x20C020u);
    EXPECT_EQ(canvas.pixel(27, 16), 0xE02020u);
}

TEST(RasterizerGolden, AlphaTestDiscardsAlphaZeroWithoutWritingDepth) {
    const Canvas canvas = drawScene("alpha_test");
    EXPECT_EQ(canvas.pixel(2, 2), 0xF0E040u);
    EXPECT_EQ(canvas.pixel(10, 2), 0x3050D0u);
}

TEST(RasterizerGolden, TriangleCrossingTheNearPlaneIsClipped) {
    const Canvas canvas = drawScene("near_plane");
    // Nothing of the floor nearer than the near plane: the rows below the cut stay empty.
    for (int x = 0; x < 64; ++x) EXPECT_EQ(canvas.pixel(x, 52), 0u) << x;
    EXPECT_NE(canvas.pixel(32, 46), 0u);
}

TEST(RasterizerGolden, UntexturedTriangleShowsItsVertexColours) {
    const Canvas canvas = drawScene("vertex_colour");
    // At the centroid the three colours weigh a third each.
    const uint32_t centre = canvas.pixel(16, 20);
    for (int shift = 0; shift <= 16; shift += 8) EXPECT_NEAR(static_cast<int>((centre >> shift) & 0xFF), 85, 6);
}

TEST(RasterizerGolden, ScreenQuadTurnedAQuarterAboutItsCentre) {
    const Canvas canvas = drawScene("screen_quad_rotated");
    int left = 64, right = -1, top = 64, bottom = -1;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (canvas.pixel(x, y) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    EXPECT_EQ(right - left + 1, 20);
    EXPECT_EQ(bottom - top + 1, 40);
    EXPECT_EQ(left + right + 1, 64);  // centred on x = 32
    EXPECT_EQ(top + bottom + 1, 64);
    // Clockwise: the texture's top row now runs down the right side.
    EXPECT_EQ(canvas.pixel(40, 14), 0xE04040u);
}

}  // namespace
}  // namespace platform
