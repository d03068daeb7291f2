/*
 * Implements the rasterizer test canvas: a pixel buffer filled with the background, a software
 * RGB-emulation device drawing straight into it, and helpers for textures, vertices and golden
 * image checks.
 */
#include "canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/support/golden_image.h"

namespace platform {

// pixels_ must be filled before device_ is made from its data pointer, which holds because pixels_
// is declared first; the device pitch is given in pixels (width), while image() gives it in bytes.
Canvas::Canvas(int width, int height, uint32_t background)
    : width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width) * height, background),
      device_(createDevice3D(DeviceType::RgbEmulation, {pixels_.data(), width, height, width})) {}

int Canvas::countPixels(uint32_t value) const {
    return static_cast<int>(std::count(pixels_.begin(), pixels_.end(), value));
}

Image Canvas::image() const {
    // The stride is in bytes, four per pixel: a 64-pixel row is 256 bytes.
    return imageFromPixels(pixels_.data(), width_, height_, width_ * 4, PixelLayout::kXrgb);
}

void expectMatchesGolden(const Canvas& canvas, const std::string& name) {
    // Allows a difference of 2 per channel against golden/NAME.png.
    testing_support::expectMatchesGolden(canvas.image(), "golden/" + name + ".png", 2);
}

std::shared_ptr<TextureSurface> makeTexture(Device3D& device, int width, int height,
                                            const std::vector<uint32_t>& texels) {
    auto texture = device.createTexture(width, height, kArgb8888);
    const TextureSurface::Lock lock = texture->lock();
    // Copies row by row because the lock's pitch is in bytes and may exceed width * 4, while
    // texels are packed with no gap between rows.
    for (int y = 0; y < height; ++y) {
        std::memcpy(lock.bits + static_cast<ptrdiff_t>(y) * lock.pitch, texels.data() + static_cast<size_t>(y) * width,
                    static_cast<size_t>(width) * 4);
    }
    texture->unlock();
    return texture;
}

D3DTLVERTEX screenVertex(float x, float y, D3DCOLOR color, float tu, float tv, float z) {
    // rhw is 1 and the specular colour 0, so the vertex is used as given in screen space.
    return {x, y, z, 1.0f, color, 0, tu, tv};
}

D3DLVERTEX worldVertex(float x, float y, float z, D3DCOLOR color, float tu, float tv) {
    return {x, y, z, 0, color, 0, tu, tv};
}

std::array<D3DTLVERTEX, 4> screenRectangle(float left, float top, float right, float bottom, D3DCOLOR color, float z) {
    // Corners go top-left, top-right, bottom-right, bottom-left; (0, 0, 4, 2) gives (0,0), (4,0),
    // (4,2), (0,2) with u and v running 0 to 1 across.
    return {screenVertex(left, top, color, 0, 0, z), screenVertex(right, top, color, 1, 0, z),
            screenVertex(right, bottom, color, 1, 1, z), screenVertex(left, bottom, color, 0, 1, z)};
}

}  // namespace platform
