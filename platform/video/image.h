#pragma once

// A plain picture in memory, top row first, one 0xAARRGGBB value per pixel: what screenshots are
// written from and golden images are read into.

#include <cstdint>
#include <vector>

#include "platform/video/surface.h"

namespace platform {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// How the 32-bit values of a pixel buffer are to be read.
enum class PixelLayout {
    kXrgb,  // 0x00RRGGBB, the top byte unused (surfaces): the image gets alpha 255
    kArgb,  // 0xAARRGGBB
};

// An image from a buffer of width × height values whose rows are pitchBytes apart.
Image imageFromPixels(const std::uint32_t* pixels, int width, int height, int pitchBytes, PixelLayout layout);

Image imageFromSurface(const Surface& surface);

}  // namespace platform
