#include "render3d/texture_fill.h"

#include <cstring>

namespace render3d {

namespace {

constexpr std::size_t kExtensionLength = 4;

// Pixel (x, y) of a loaded image, y = 0 the top row: images are stored bottom row first.
const std::uint8_t* pixelAt(const display::GX_BMP& image, int x, int y) {
    const std::size_t storedRow = static_cast<std::size_t>(image.height() - 1 - y);
    return image.bits() + storedRow * image.rowLength() + static_cast<std::size_t>(x) * (image.bitCount() / 8);
}

display::RgbQuad colourAt(const display::GX_BMP& image, int x, int y) {
    const std::uint8_t* pixel = pixelAt(image, x, y);
    if (image.bitCount() == 8) return image.info().colours[*pixel];
    return {pixel[0], pixel[1], pixel[2], 0};
}

std::uint8_t alphaAt(const display::GX_BMP* companion, int x, int y) {
    if (companion == nullptr || x >= companion->width() || y >= companion->height()) return 255;
    const std::uint8_t* pixel = pixelAt(*companion, x, y);
    return companion->bitCount() == 8 ? companion->info().colours[*pixel].red : pixel[0];
}

}  // namespace

std::string alphaCompanionName(std::string_view name) {
    if (name.size() < kExtensionLength) return {};
    const std::size_t stemLength = name.size() - kExtensionLength;
    std::string companion(name.substr(0, stemLength));
    companion += "_a";
    companion += name.substr(stemLength);
    return companion;
}

void fillTexture(platform::TextureSurface& surface, const TexelPacking& packing, const display::GX_BMP& image,
                 const display::GX_BMP* companion) {
    const int bytesPerTexel = packing.bytesPerTexel();
    // A surface of another depth than the packing's would be overrun; it keeps its contents.
    if (static_cast<int>(surface.format().bitCount) != bytesPerTexel * 8) return;
    const platform::TextureSurface::Lock lock = surface.lock();
    for (int y = 0; y < surface.height(); ++y) {
        std::byte* row = lock.bits + static_cast<std::ptrdiff_t>(y) * lock.pitch;
        for (int x = 0; x < surface.width(); ++x) {
            const display::RgbQuad colour = colourAt(image, x, y);
            const std::uint32_t texel = packing.pack(alphaAt(companion, x, y), colour.red, colour.green, colour.blue);
            std::memcpy(row + static_cast<std::ptrdiff_t>(x) * bytesPerTexel, &texel, bytesPerTexel);
        }
    }
    surface.unlock();
}

}  // namespace render3d
