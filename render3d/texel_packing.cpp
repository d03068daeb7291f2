#include "render3d/texel_packing.h"

#include <bit>

namespace render3d {

namespace {

int shiftOf(std::uint32_t mask) {
    return mask == 0 ? 0 : std::countr_zero(mask);
}

}  // namespace

std::optional<TexelPacking> TexelPacking::forDisplayDepth(int colourDepth, const platform::PixelFormat& format) {
    if (colourDepth == 16) return TexelPacking(4, format);
    if (colourDepth == 32) return TexelPacking(0, format);
    return std::nullopt;
}

TexelPacking::TexelPacking(int dropBits, const platform::PixelFormat& format)
    : dropBits_(dropBits),
      alphaShift_(shiftOf(format.alphaMask)),
      redShift_(shiftOf(format.redMask)),
      greenShift_(shiftOf(format.greenMask)),
      blueShift_(shiftOf(format.blueMask)) {}

std::uint32_t TexelPacking::pack(std::uint8_t alpha, std::uint8_t red, std::uint8_t green, std::uint8_t blue) const {
    const std::uint32_t texel = static_cast<std::uint32_t>(alpha >> dropBits_) << alphaShift_ |
                                static_cast<std::uint32_t>(red >> dropBits_) << redShift_ |
                                static_cast<std::uint32_t>(green >> dropBits_) << greenShift_ |
                                static_cast<std::uint32_t>(blue >> dropBits_) << blueShift_;
    return bytesPerTexel() == 2 ? texel & 0xFFFF : texel;
}

}  // namespace render3d
