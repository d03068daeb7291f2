/*
 * Builds a TexelPacking: the display depth picks how many low bits each 8-bit channel loses, and
 * each mask's lowest set bit gives that channel's shift.
 */
#include "render3d/texel_packing.h"

#include <bit>

namespace render3d {

namespace {

int shiftOf(std::uint32_t mask) {
    // countr_zero of 0 would be 32, so a zero mask gets shift 0 instead.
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

}  // namespace render3d
