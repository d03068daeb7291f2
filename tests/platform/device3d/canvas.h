#pragma once
// A small render target with a software device on it, and the helpers the rasterizer tests share:
// vertices, textures and the comparison with golden images (through the shared PNG helpers).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/device3d/device3d.h"
#include "platform/video/image.h"

namespace platform {

class Canvas {
public:
    Canvas(int width, int height, uint32_t background = 0);

    Device3D& device() { return *device_; }
    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    int countPixels(uint32_t value) const;
    Image image() const;

private:
    int width_, height_;
    std::vector<uint32_t> pixels_;
    std::unique_ptr<Device3D> device_;
};

// Compares the canvas with golden/NAME.png, allowing 2 per channel. With PLAYHOST_UPDATE_GOLDEN=1
// in the environment the golden image is written instead.
void expectMatchesGolden(const Canvas& canvas, const std::string& name);

// An 8-8-8-8 texture with the given ARGB texels, top row first.
std::shared_ptr<TextureSurface> makeTexture(Device3D& device, int width, int height,
                                            const std::vector<uint32_t>& texels);

D3DTLVERTEX screenVertex(float x, float y, D3DCOLOR color, float tu = 0, float tv = 0, float z = 0);
D3DLVERTEX worldVertex(float x, float y, float z, D3DCOLOR color, float tu = 0, float tv = 0);

// An axis-aligned screen rectangle as a clockwise fan, texture coordinates 0 … 1.
std::array<D3DTLVERTEX, 4> screenRectangle(float left, float top, float right, float bottom, D3DCOLOR color,
                                           float z = 0);

}  // namespace platform
