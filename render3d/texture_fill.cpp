#include "render3d/texture_fill.h"

#include <array>
#include <cstring>

namespace render3d {

namespace {

constexpr std::size_t kExtensionLength = 4;

// Reads the pixels of one image row by row; y = 0 is the top row (images are stored bottom row
// first).
class ImageRows {
public:
    explicit ImageRows(const display::GX_BMP& image)
        : image_(image), bytesPerPixel_(image.bitCount() / 8), colours_(image.info().colours) {}

    const std::uint8_t* row(int y) const {
        return image_.bits() + static_cast<std::size_t>(image_.height() - 1 - y) * image_.rowLength();
    }
    display::RgbQuad colour(const std::uint8_t* row, int x) const {
        if (bytesPerPixel_ == 1) return colours_[row[x]];
        const std::uint8_t* pixel = row + static_cast<std::size_t>(x) * 3;
        return {pixel[0], pixel[1], pixel[2], 0};
    }
    // The alpha an image gives as a companion: the red of the colour-table entry at 8 bits, the first
    // (blue) byte at 24.
    std::uint8_t alpha(const std::uint8_t* row, int x) const {
        return bytesPerPixel_ == 1 ? colours_[row[x]].red : row[static_cast<std::size_t>(x) * 3];
    }
    bool hasRow(int y) const { return y < image_.height(); }
    int width() const { return image_.width(); }

private:
    const display::GX_BMP& image_;
    int bytesPerPixel_;
    const std::array<display::RgbQuad, 256>& colours_;
};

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
    const ImageRows colours(image);
    // Without a companion every texel is opaque (alphas is then never read).
    const ImageRows alphas(companion ? *companion : image);
    const platform::TextureSurface::Lock lock = surface.lock();
    for (int y = 0; y < surface.height(); ++y) {
        std::byte* out = lock.bits + static_cast<std::ptrdiff_t>(y) * lock.pitch;
        const std::uint8_t* colourRow = colours.row(y);
        const bool alphaRow = companion != nullptr && alphas.hasRow(y);
        const std::uint8_t* companionRow = alphaRow ? alphas.row(y) : nullptr;
        const int alphaWidth = alphaRow ? alphas.width() : 0;
        for (int x = 0; x < surface.width(); ++x, out += bytesPerTexel) {
            const display::RgbQuad colour = colours.colour(colourRow, x);
            const std::uint8_t alpha = x < alphaWidth ? alphas.alpha(companionRow, x) : 255;
            const std::uint32_t texel = packing.pack(alpha, colour.red, colour.green, colour.blue);
            std::memcpy(out, &texel, bytesPerTexel);
        }
    }
    surface.unlock();
}

}  // namespace render3d
