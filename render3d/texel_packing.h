#pragma once
// How one colour with alpha becomes a texel. The display depth chooses the precision: 16 bits keep
// the top four bits of each channel, 32 bits all eight; each channel goes where the texture
// format's mask puts it (the shift is the position of the mask's lowest set bit).

#include <cstdint>
#include <optional>

#include "platform/device3d/pixel_format.h"

namespace render3d {

class TexelPacking {
public:
    // Nothing for display depths other than 16 and 32, whose texture contents are not defined.
    static std::optional<TexelPacking> forDisplayDepth(int colourDepth, const platform::PixelFormat& format);

    std::uint32_t pack(std::uint8_t alpha, std::uint8_t red, std::uint8_t green, std::uint8_t blue) const {
        const std::uint32_t texel = static_cast<std::uint32_t>(alpha >> dropBits_) << alphaShift_ |
                                    static_cast<std::uint32_t>(red >> dropBits_) << redShift_ |
                                    static_cast<std::uint32_t>(green >> dropBits_) << greenShift_ |
                                    static_cast<std::uint32_t>(blue >> dropBits_) << blueShift_;
        return bytesPerTexel() == 2 ? texel & 0xFFFF : texel;
    }
    // Bytes the packed value takes in texture memory.
    int bytesPerTexel() const { return dropBits_ == 4 ? 2 : 4; }

private:
    TexelPacking(int dropBits, const platform::PixelFormat& format);

    int dropBits_;
    int alphaShift_, redShift_, greenShift_, blueShift_;
};

}  // namespace render3d
