#include "golden_scenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "canvas.h"
#include "render3d/math/matrices.h"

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

// Two triangles of one rectangle drawn apart, sharing the slanted diagonal, added to black.
void drawSharedEdgeAdditive(Device3D& device) {
    device.setDepthTest(false);
    device.setAlphaBlend(true);
    device.setBlendFactors(BlendFactor::SourceAlpha, BlendFactor::One);
    const D3DCOLOR grey = 0xFF606060;
    const D3DTLVERTEX upper[] = {screenVertex(3.3f, 4.7f, grey), screenVertex(28.6f, 4.7f, grey),
                                 screenVertex(28.6f, 27.2f, grey)};
    const D3DTLVERTEX lower[] = {screenVertex(3.3f, 4.7f, grey), screenVertex(28.6f, 27.2f, grey),
                                 screenVertex(3.3f, 27.2f, grey)};
    device.drawTriangleFan(upper);
    device.drawTriangleFan(lower);
}

// Red comes nearer from left to right, green from right to left: they cross in the middle.
void drawDepthOrder(Device3D& device) {
    device.clearDepth(1.0f);
    const D3DCOLOR red = 0xFFE02020, green = 0xFF20C020;
    const D3DTLVERTEX redQuad[] = {screenVertex(2, 4, red, 0, 0, 0.9f), screenVertex(30, 4, red, 0, 0, 0.1f),
                                   screenVertex(30, 28, red, 0, 0, 0.1f), screenVertex(2, 28, red, 0, 0, 0.9f)};
    const D3DTLVERTEX greenQuad[] = {screenVertex(2, 8, green, 0, 0, 0.1f), screenVertex(30, 8, green, 0, 0, 0.9f),
                                     screenVertex(30, 24, green, 0, 0, 0.9f), screenVertex(2, 24, green, 0, 0, 0.1f)};
    device.drawTriangleFan(redQuad);
    device.drawTriangleFan(greenQuad);
}

// A half-transparent quad over two stripes with the given blend state.
template <bool Enabled, BlendFactor Source, BlendFactor Destination>
void drawBlend(Device3D& device) {
    device.setDepthTest(false);
    drawFan(device, screenRectangle(0, 0, 16, 32, 0xFF2060A0));
    drawFan(device, screenRectangle(16, 0, 32, 32, 0xFFE0C040));
    device.setAlphaBlend(Enabled);
    device.setBlendFactors(Source, Destination);
    drawFan(device, screenRectangle(4, 8, 28, 24, 0x80FF8040));
}

// A checker of opaque and clear texels with the alpha test on, then a farther blue quad that shows
// only where the clear texels wrote no depth.
void drawAlphaTest(Device3D& device) {
    device.clearDepth(1.0f);
    device.setAlphaTest(true);
    device.setTexture(makeTexture(device, 4, 4, checker(4, 4, 0xFFF0E040, 0x00F0E040)));
    drawFan(device, screenRectangle(0, 0, 32, 32, kOpaqueWhite, 0.2f));
    device.setTexture(nullptr);
    drawFan(device, screenRectangle(0, 0, 32, 32, 0xFF3050D0, 0.8f));
}

// A floor triangle from behind the camera to far ahead, seen low over the floor so that the near
// plane cuts it within the picture (row 49); the checker repeats every 2 world units.
void drawNearPlane(Device3D& device) {
    D3DMATRIX projection, view;
    EXPECT_EQ(render3d::buildPerspectiveMatrix(projection, 1.0471976f, 1.0f, 1.0f, 100.0f), render3d::kStatusOk);
    EXPECT_EQ(render3d::buildLookAtMatrix(view, {0, 0.3f, 0}, {0, 0.3f, 10}, {0, 1, 0}), render3d::kStatusOk);
    device.setTransform(TransformKind::View, view);
    device.setTransform(TransformKind::Projection, projection);
    device.clearDepth(1.0f);
    device.setCullMode(CullMode::None);
    device.setTexture(makeTexture(device, 2, 2, checker(2, 2, 0xFFFFFFFF, 0xFF404040)));
    const D3DLVERTEX floor[] = {worldVertex(0, 0, -5, 0xFFFFC080, 0, -2.5f), worldVertex(-6, 0, 30, 0xFFFFC080, -3, 15),
                                worldVertex(6, 0, 30, 0xFFFFC080, 3, 15)};
    device.drawTriangleList(floor);
}

// Texture coordinates −1 … 2 over a square texture of Size (2 wraps by masking, 3 by the general
// path).
template <TextureAddress Address, int Size>
void drawAddress(Device3D& device) {
    device.setTextureAddress(Address);
    const std::vector<uint32_t> colours = {0xFFE04040, 0xFF40E040, 0xFF4040E0, 0xFFE0E040, 0xFFE040E0,
                                           0xFF40E0E0, 0xFFFFFFFF, 0xFF808080, 0xFF804020};
    device.setTexture(
        makeTexture(device, Size, Size, std::vector<uint32_t>(colours.begin(), colours.begin() + Size * Size)));
    const D3DTLVERTEX quad[] = {screenVertex(0, 0, kOpaqueWhite, -1, -1), screenVertex(32, 0, kOpaqueWhite, 2, -1),
                                screenVertex(32, 32, kOpaqueWhite, 2, 2), screenVertex(0, 32, kOpaqueWhite, -1, 2)};
    device.drawTriangleFan(quad);
}

void drawVertexColour(Device3D& device) {
    const D3DTLVERTEX triangle[] = {screenVertex(16, 2, 0xFFFF0000), screenVertex(30, 29, 0xFF0000FF),
                                    screenVertex(2, 29, 0xFF00FF00)};
    device.drawTriangleFan(triangle);
}

// A 40 × 20 quad of 3 × 3 texels (no texel edge falls exactly on a pixel centre) at (32, 32), pivot
// in the middle, turned 90 degrees the way screen pictures turn.
void drawScreenQuadRotated(Device3D& device) {
    device.setDepthTest(false);
    device.setTexture(makeTexture(
        device, 3, 3,
        {0xFFE04040, 0xFFE0A040, 0xFFE0E040, 0xFF40E040, 0xFF4040E0, 0xFF8040E0, 0xFFE040E0, 0xFFFFFFFF, 0xFF40E0E0}));
    const float angle = 90.0f * 3.1415926f / 180.0f;
    const float c = std::cos(angle), s = std::sin(angle);
    auto corner = [&](float ox, float oy, float tu, float tv) {
        return screenVertex(32 + ox * c - oy * s, 32 + ox * s + oy * c, kOpaqueWhite, tu, tv);
    };
    const D3DTLVERTEX quad[] = {corner(-20, -10, 0, 0), corner(20, -10, 1, 0), corner(20, 10, 1, 1),
                                corner(-20, 10, 0, 1)};
    device.drawTriangleFan(quad);
}

using enum BlendFactor;

const GoldenScene kScenes[] = {
    {"shared_edge_additive", 32, drawSharedEdgeAdditive},
    {"depth_order", 32, drawDepthOrder},
    {"blend_off", 32, drawBlend<false, SourceAlpha, InverseSourceAlpha>},
    {"blend_one_zero", 32, drawBlend<true, One, Zero>},
    {"blend_source_alpha_inverse", 32, drawBlend<true, SourceAlpha, InverseSourceAlpha>},
    {"blend_source_alpha_one", 32, drawBlend<true, SourceAlpha, One>},
    {"blend_zero_source_color", 32, drawBlend<true, Zero, SourceColor>},
    {"blend_one_one", 32, drawBlend<true, One, One>},
    {"alpha_test", 32, drawAlphaTest},
    {"near_plane", 64, drawNearPlane},
    {"address_wrap", 32, drawAddress<TextureAddress::Wrap, 2>},
    {"address_wrap_any_size", 32, drawAddress<TextureAddress::Wrap, 3>},
    {"address_clamp", 32, drawAddress<TextureAddress::Clamp, 3>},
    {"vertex_colour", 32, drawVertexColour},
    {"screen_quad_rotated", 64, drawScreenQuadRotated},
};

}  // namespace

std::span<const GoldenScene> goldenScenes() {
    return kScenes;
}

void PrintTo(const GoldenScene& scene, std::ostream* out) {
    *out << scene.name << " on a " << scene.size << " by " << scene.size << " canvas";
}

const GoldenScene& goldenScene(const std::string& name) {
    for (const GoldenScene& scene : kScenes) {
        if (scene.name == name) return scene;
    }
    ADD_FAILURE() << "no golden scene " << name;
    return kScenes[0];
}

}  // namespace platform
