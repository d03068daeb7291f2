#pragma once
// The texture format search of the device set-up: the first format the device offers with the
// wanted bits per texel that is plain colour (no luminance, bump map or FourCC code) and, above 8
// bits, has red, green, blue and alpha masks of a quarter of those bits each. So 16 bits finds
// 4-4-4-4 and skips 5-6-5 and 1-5-5-5; 32 bits finds 8-8-8-8; 8 bits takes the first 8-bit format.

#include <cstdint>
#include <optional>
#include <span>

#include "platform/device3d/pixel_format.h"

namespace render3d {

std::optional<platform::PixelFormat> findTextureFormat(std::span<const platform::PixelFormat> offered,
                                                       std::uint32_t bitCount);

}  // namespace render3d
