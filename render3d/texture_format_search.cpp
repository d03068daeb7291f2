/*
 * Scans the formats the device offers, in order, and returns the first one that passes acceptable,
 * or nothing.
 */
#include "render3d/texture_format_search.h"

#include <bit>

namespace render3d {

namespace {

using platform::PixelFormat;

bool acceptable(const PixelFormat& format, std::uint32_t bitCount) {
    if (format.bitCount != bitCount) return false;
    constexpr std::uint32_t kNotColour = PixelFormat::kLuminance | PixelFormat::kBumpLuminance | PixelFormat::kBumpDuDv;
    // Luminance or bump flags, or any FourCC code, rule out a plain colour layout.
    if ((format.flags & kNotColour) != 0 || format.fourCC != 0) return false;
    if (bitCount == 8) return true;
    // Each channel gets a quarter of the bits, so 16 gives 4 and 32 gives 8. A mask with another
    // count of set bits fails, such as the 5-bit red of 5-6-5.
    const int channelBits = static_cast<int>(bitCount / 4);
    return std::popcount(format.redMask) == channelBits && std::popcount(format.greenMask) == channelBits &&
           std::popcount(format.blueMask) == channelBits && std::popcount(format.alphaMask) == channelBits;
}

}  // namespace

std::optional<PixelFormat> findTextureFormat(std::span<const PixelFormat> offered, std::uint32_t bitCount) {
    for (const PixelFormat& format : offered) {
        if (acceptable(format, bitCount)) return format;
    }
    return std::nullopt;
}

}  // namespace render3d
