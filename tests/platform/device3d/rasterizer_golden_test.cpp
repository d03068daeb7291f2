// Each golden image shows one rule of the rasterizer; exact pixel checks sit beside them where a
// number says it more clearly than a picture.

#include <gtest/gtest.h>

#include <cmath>

#include "canvas.h"
#include "render3d/view_matrices.h"

namespace platform {
namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

// ARGB checkerboard of two colours in cells of one texel.
std::vector<uint32_t> checker(int width, int height, uint32_t even, uint32_t odd) {
    std::vector<uint32_t> texels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) texels[static_cast<size_t>(y) * width + x] = (x + y) % 2 == 0 ? even : odd;
    }
    return texels;
}

void drawFan(Device3D& device, const std::array<D3DTLVERTEX, 4>& quad) {
    device.drawTriangleFan(quad);
}

TEST(RasterizerGolden, SharedEdgeUnderAdditiveBlendHasNoSeamAndNoOverlap) {
    Canvas canvas(32, 32);
    Device3D& device = canvas.device();
    device.setDepthTest(false);
    device.setAlphaBlend(true);
    device.setBlendFactors(BlendFactor::SourceAlpha, BlendFactor::One);
    const D3DCOLOR grey = 0xFF606060;
    // Two triangles of one rectangle drawn apart, sharing the slanted diagonal.
    const D3DTLVERTEX upper[] = {screenVertex(3.3f, 4.7f, grey), screenVertex(28.6f, 4.7f, grey),
                                 screenVertex(28.6f, 27.2f, grey)};
    const D3DTLVERTEX lower[] = {screenVertex(3.3f, 4.7f, grey), screenVertex(28.6f, 27.2f, grey),
                                 screenVertex(3.3f, 27.2f, grey)};
    device.drawTriangleFan(upper);
    device.drawTriangleFan(lower);
    // Centres inside: columns 4 … 28, rows 5 … 27.
    EXPECT_EQ(canvas.countPixels(0x606060), 25 * 23);
    EXPECT_EQ(canvas.countPixels(0xC0C0C0), 0);
    expectMatchesGolden(canvas, "shared_edge_additive");
}

TEST(RasterizerGolden, DepthTestKeepsTheNearerSurfaceWhateverTheOrder) {
    Canvas canvas(32, 32);
    Device3D& device = canvas.device();
    device.clearDepth(1.0f);
    // Red comes nearer from left to right, green from right to left: they cross in the middle.
    const D3DCOLOR red = 0xFFE02020, green = 0xFF20C020;
    const D3DTLVERTEX redQuad[] = {screenVertex(2, 4, red, 0, 0, 0.9f), screenVertex(30, 4, red, 0, 0, 0.1f),
                                   screenVertex(30, 28, red, 0, 0, 0.1f), screenVertex(2, 28, red, 0, 0, 0.9f)};
    const D3DTLVERTEX greenQuad[] = {screenVertex(2, 8, green, 0, 0, 0.1f), screenVertex(30, 8, green, 0, 0, 0.9f),
                                     screenVertex(30, 24, green, 0, 0, 0.9f), screenVertex(2, 24, green, 0, 0, 0.1f)};
    device.drawTriangleFan(redQuad);
    device.drawTriangleFan(greenQuad);
    EXPECT_EQ(canvas.pixel(5, 16), 0x20C020u);
    EXPECT_EQ(canvas.pixel(27, 16), 0xE02020u);
    expectMatchesGolden(canvas, "depth_order");
}

struct BlendCase {
    const char* name;
    bool enabled;
    BlendFactor source, destination;
};

class RasterizerBlendGolden : public testing::TestWithParam<BlendCase> {};

TEST_P(RasterizerBlendGolden, BlendsOverStripes) {
    Canvas canvas(32, 32);
    Device3D& device = canvas.device();
    device.setDepthTest(false);
    drawFan(device, screenRectangle(0, 0, 16, 32, 0xFF2060A0));
    drawFan(device, screenRectangle(16, 0, 32, 32, 0xFFE0C040));
    device.setAlphaBlend(GetParam().enabled);
    device.setBlendFactors(GetParam().source, GetParam().destination);
    drawFan(device, screenRectangle(4, 8, 28, 24, 0x80FF8040));
    expectMatchesGolden(canvas, std::string("blend_") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RasterizerBlendGolden,
    testing::Values(BlendCase{"off", false, BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha},
                    BlendCase{"one_zero", true, BlendFactor::One, BlendFactor::Zero},
                    BlendCase{"source_alpha_inverse", true, BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha},
                    BlendCase{"source_alpha_one", true, BlendFactor::SourceAlpha, BlendFactor::One},
                    BlendCase{"zero_source_color", true, BlendFactor::Zero, BlendFactor::SourceColor},
                    BlendCase{"one_one", true, BlendFactor::One, BlendFactor::One}),
    [](const testing::TestParamInfo<BlendCase>& info) { return info.param.name; });

TEST(RasterizerGolden, AlphaTestDiscardsAlphaZeroWithoutWritingDepth) {
    Canvas canvas(32, 32);
    Device3D& device = canvas.device();
    device.clearDepth(1.0f);
    device.setAlphaTest(true);
    device.setTexture(makeTexture(device, 4, 4, checker(4, 4, 0xFFF0E040, 0x00F0E040)));
    drawFan(device, screenRectangle(0, 0, 32, 32, kOpaqueWhite, 0.2f));
    // Farther, untextured: shows only where the checker let the background through.
    device.setTexture(nullptr);
    drawFan(device, screenRectangle(0, 0, 32, 32, 0xFF3050D0, 0.8f));
    EXPECT_EQ(canvas.pixel(2, 2), 0xF0E040u);
    EXPECT_EQ(canvas.pixel(10, 2), 0x3050D0u);
    expectMatchesGolden(canvas, "alpha_test");
}

TEST(RasterizerGolden, TriangleCrossingTheNearPlaneIsClipped) {
    Canvas canvas(64, 64);
    Device3D& device = canvas.device();
    D3DMATRIX projection, view;
    ASSERT_EQ(render3d::buildPerspectiveMatrix(projection, 1.0471976f, 1.0f, 1.0f, 100.0f), render3d::kStatusOk);
    // Low over the floor, so the near plane cuts it within the picture (row 49).
    ASSERT_EQ(render3d::buildLookAtMatrix(view, {0, 0.3f, 0}, {0, 0.3f, 10}, {0, 1, 0}), render3d::kStatusOk);
    device.setTransform(TransformKind::View, view);
    device.setTransform(TransformKind::Projection, projection);
    device.clearDepth(1.0f);
    device.setCullMode(CullMode::None);
    device.setTexture(makeTexture(device, 2, 2, checker(2, 2, 0xFFFFFFFF, 0xFF404040)));
    // A floor triangle from behind the camera to far ahead; the checker repeats every 2 world units.
    const D3DLVERTEX floor[] = {worldVertex(0, 0, -5, 0xFFFFC080, 0, -2.5f), worldVertex(-6, 0, 30, 0xFFFFC080, -3, 15),
                                worldVertex(6, 0, 30, 0xFFFFC080, 3, 15)};
    device.drawTriangleList(floor);
    // Nothing of the floor nearer than the near plane: the rows below the cut stay empty.
    for (int x = 0; x < 64; ++x) EXPECT_EQ(canvas.pixel(x, 52), 0u) << x;
    EXPECT_NE(canvas.pixel(32, 46), 0u);
    expectMatchesGolden(canvas, "near_plane");
}

struct AddressCase {
    const char* name;
    TextureAddress address;
    int size;  // a square texture; 2 wraps by masking, 3 by the general path
};

class RasterizerAddressGolden : public testing::TestWithParam<AddressCase> {};

TEST_P(RasterizerAddressGolden, CoordinatesOutsideTheTexture) {
    Canvas canvas(32, 32);
    Device3D& device = canvas.device();
    device.setTextureAddress(GetParam().address);
    const std::vector<uint32_t> colours = {0xFFE04040, 0xFF40E040, 0xFF4040E0, 0xFFE0E040, 0xFFE040E0,
                                           0xFF40E0E0, 0xFFFFFFFF, 0xFF808080, 0xFF804020};
    const int size = GetParam().size;
    device.setTexture(
        makeTexture(device, size, size, std::vector<uint32_t>(colours.begin(), colours.begin() + size * size)));
    const D3DTLVERTEX quad[] = {screenVertex(0, 0, kOpaqueWhite, -1, -1), screenVertex(32, 0, kOpaqueWhite, 2, -1),
                                screenVertex(32, 32, kOpaqueWhite, 2, 2), screenVertex(0, 32, kOpaqueWhite, -1, 2)};
    device.drawTriangleFan(quad);
    expectMatchesGolden(canvas, std::string("address_") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Modes, RasterizerAddressGolden,
                         testing::Values(AddressCase{"wrap", TextureAddress::Wrap, 2},
                                         AddressCase{"wrap_any_size", TextureAddress::Wrap, 3},
                                         AddressCase{"clamp", TextureAddress::Clamp, 3}),
                         [](const testing::TestParamInfo<AddressCase>& info) { return info.param.name; });

TEST(RasterizerGolden, UntexturedTriangleShowsItsVertexColours) {
    Canvas canvas(32, 32);
    Device3D& device = canvas.device();
    const D3DTLVERTEX triangle[] = {screenVertex(16, 2, 0xFFFF0000), screenVertex(30, 29, 0xFF0000FF),
                                    screenVertex(2, 29, 0xFF00FF00)};
    device.drawTriangleFan(triangle);
    // At the centroid the three colours weigh a third each.
    const uint32_t centre = canvas.pixel(16, 20);
    for (int shift = 0; shift <= 16; shift += 8) EXPECT_NEAR(static_cast<int>((centre >> shift) & 0xFF), 85, 6);
    expectMatchesGolden(canvas, "vertex_colour");
}

TEST(RasterizerGolden, ScreenQuadTurnedAQuarterAboutItsCentre) {
    Canvas canvas(64, 64);
    Device3D& device = canvas.device();
    device.setDepthTest(false);
    // 3 × 3 texels, so that no texel edge falls exactly on a pixel centre.
    device.setTexture(makeTexture(
        device, 3, 3,
        {0xFFE04040, 0xFFE0A040, 0xFFE0E040, 0xFF40E040, 0xFF4040E0, 0xFF8040E0, 0xFFE040E0, 0xFFFFFFFF, 0xFF40E0E0}));
    // 40 × 20 at (32, 32), pivot in the middle, turned 90 degrees the way screen pictures turn.
    const float angle = 90.0f * 3.1415926f / 180.0f;
    const float c = std::cos(angle), s = std::sin(angle);
    auto corner = [&](float ox, float oy, float tu, float tv) {
        return screenVertex(32 + ox * c - oy * s, 32 + ox * s + oy * c, kOpaqueWhite, tu, tv);
    };
    const D3DTLVERTEX quad[] = {corner(-20, -10, 0, 0), corner(20, -10, 1, 0), corner(20, 10, 1, 1),
                                corner(-20, 10, 0, 1)};
    device.drawTriangleFan(quad);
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
    expectMatchesGolden(canvas, "screen_quad_rotated");
}

}  // namespace
}  // namespace platform
