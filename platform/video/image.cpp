/*
 * Copies a strided 32-bit pixel buffer row by row into a tightly packed Image, forcing alpha to
 * 255 for XRGB sources; imageFromSurface uses it with a pitch of exactly width pixels.
 */
#include "platform/video/image.h"

namespace platform {

Image imageFromPixels(const std::uint32_t* pixels, int width, int height, int pitchBytes, PixelLayout layout) {
    Image image{width, height, {}};
    image.pixels.reserve(static_cast<std::size_t>(width) * height);
    // OR-ing 0xFF000000 fills the unused top byte of surface pixels so they read as opaque.
    const std::uint32_t alpha = layout == PixelLayout::kXrgb ? 0xFF000000u : 0;
    const auto* rowBytes = reinterpret_cast<const std::uint8_t*>(pixels);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(rowBytes + static_cast<std::size_t>(y) * pitchBytes);
        for (int x = 0; x < width; ++x) image.pixels.push_back(row[x] | alpha);
    }
    return image;
}

Image imageFromSurface(const Surface& surface) {
    return imageFromPixels(surface.row(0), surface.width(), surface.height(),
                           surface.width() * static_cast<int>(sizeof(Pixel)), PixelLayout::kXrgb);
}

}  // namespace platform
