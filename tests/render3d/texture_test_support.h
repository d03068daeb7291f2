#pragma once
// What the texture tests share: image files written from given pixels, a texture table drawing
// through a small software canvas, and the states a frame sets for screen pictures.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/gx_bmp.h"
#include "platform/device3d/device3d.h"
#include "render3d/texture_table.h"
#include "tests/display/image_files.h"
#include "tests/platform/device3d/canvas.h"

namespace render3d::test {

using display::test::Bytes;

// A "G2" file (24 bits) of width × height 0x00RRGGBB pixels, top row first.
inline std::string g2Picture(int width, int height, const std::vector<std::uint32_t>& pixels) {
    Bytes bytes = display::test::rawHeader('2', height, width);
    const int rowLength = (width * 3 + 3) & ~3;
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = pixels[static_cast<std::size_t>(y) * width + x];
            bytes.insert(bytes.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                                       static_cast<std::uint8_t>(c >> 16)});
        }
        bytes.resize(bytes.size() + rowLength - width * 3, 0);
    }
    return {bytes.begin(), bytes.end()};
}

// A one-colour 4 × 1 picture.
inline std::string plainPicture(std::uint32_t rgb) {
    return g2Picture(4, 1, {rgb, rgb, rgb, rgb});
}

inline std::string asString(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Depth test off, source-alpha blending, alpha test "greater than 0": what the frame sets around the
// screen pictures.
inline void setPictureStates(platform::Device3D& device) {
    device.setDepthTest(false);
    device.setAlphaBlend(true);
    device.setBlendFactors(platform::BlendFactor::SourceAlpha, platform::BlendFactor::InverseSourceAlpha);
    device.setAlphaTest(true);
    device.setAlphaReference(0);
}

// A texture table at a 32-bit display depth on a software canvas, counting the surfaces the device
// refused.
struct TexturedCanvas {
    explicit TexturedCanvas(int width = 16, int height = 16, std::uint32_t background = 0, int colourDepth = 32)
        : canvas(width, height, background), textures(colourDepth, bitmapHolder, [this] { ++surfaceFailures; }) {
        textures.attachDevice(canvas.device(), colourDepth == 16 ? platform::kArgb4444 : platform::kArgb8888);
        setPictureStates(canvas.device());
    }

    platform::Canvas canvas;
    std::unique_ptr<display::GX_BMP> bitmapHolder;
    int surfaceFailures = 0;
    TextureTable textures;
};

}  // namespace render3d::test
