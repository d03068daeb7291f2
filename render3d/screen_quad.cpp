/*
 * Turns one queued picture into four screen vertices and draws them. Texture coordinates are the
 * picture's texel rectangle divided by the record's image size; they stay 0 when the record index
 * is invalid or its image is empty. Corner offsets are taken relative to the pivot, rotated by the
 * angle and moved to the picture's position. The record is then selected on the texture table
 * before the fan is drawn.
 */
#include "render3d/screen_quad.h"

#include <array>

#include "render3d/math/scalars.h"

namespace render3d {

namespace {

// Screen pictures turn degrees into radians with this value of π.
constexpr float kPi = 3.1415926f;

}  // namespace

void drawScreenQuad(platform::Device3D& device, TextureTable& textures, int index, const PICTURE_ENTRY& picture) {
    float leftU = 0, rightU = 0, topV = 0, bottomV = 0;
    // An index outside the table, such as -1 from an empty slot, leaves every coordinate at 0.
    if (index >= 0 && index < TextureTable::kRecordCount) {
        const platform::Rect& image = textures.record(index).imageRect;
        if (!image.empty()) {
            const float w = static_cast<float>(image.width()), h = static_cast<float>(image.height());
            // For example srcLeft 32 of a 128-pixel-wide image gives u = 0.25; values past 1 are
            // not clamped here.
            leftU = static_cast<float>(picture.srcLeft) / w;
            rightU = static_cast<float>(picture.srcRight) / w;
            topV = static_cast<float>(picture.srcTop) / h;
            bottomV = static_cast<float>(picture.srcBottom) / h;
        }
    }

    const float theta = static_cast<float>(picture.angle) * kPi / 180.0f;
    const float c = floatCos(theta), s = floatSin(theta);
    const float width = static_cast<float>(picture.width), height = static_cast<float>(picture.height);
    // With pivotX 0.5 and width 100, left is −50 and right is 50; pivotX 0 puts the pivot on the
    // left edge.
    const float left = -picture.pivotX * width, right = width - picture.pivotX * width;
    const float top = -picture.pivotY * height, bottom = height - picture.pivotY * height;
    const auto corner = [&](float ox, float oy, float tu, float tv) {
        // This is the 2D rotation of the offset (ox, oy) by theta. The vertex has z 0 and
        // reciprocal w 1, as a pre-transformed vertex.
        return platform::D3DTLVERTEX{static_cast<float>(picture.x) + ox * c - oy * s,
                                     static_cast<float>(picture.y) + ox * s + oy * c,
                                     0.0f,
                                     1.0f,
                                     picture.colour,
                                     0,
                                     tu,
                                     tv};
    };
    // The corners run top-left, top-right, bottom-right, bottom-left, so the fan covers the
    // rectangle as two triangles.
    const std::array<platform::D3DTLVERTEX, 4> quad = {corner(left, top, leftU, topV), corner(right, top, rightU, topV),
                                                       corner(right, bottom, rightU, bottomV),
                                                       corner(left, bottom, leftU, bottomV)};

    // For an index without a surface, selectTexture unbinds stage 0, so the fan draws in its
    // colour alone.
    textures.selectTexture(index);
    device.drawTriangleFan(quad);
}

}  // namespace render3d
