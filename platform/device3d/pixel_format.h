#pragma once
// A texture pixel format as DirectDraw described one (the fields of DDPIXELFORMAT the engine's format
// search reads): flags, FourCC code, bits per pixel and the four channel masks.

#include <cstdint>

namespace platform {

struct PixelFormat {
    // Flag bits with DirectDraw's values.
    static constexpr uint32_t kAlphaPixels = 0x00000001;
    static constexpr uint32_t kFourCC = 0x00000004;
    static constexpr uint32_t kPaletteIndexed8 = 0x00000020;
    static constexpr uint32_t kRgb = 0x00000040;
    static constexpr uint32_t kLuminance = 0x00020000;
    static constexpr uint32_t kBumpLuminance = 0x00040000;
    static constexpr uint32_t kBumpDuDv = 0x00080000;

    uint32_t flags = 0;
    uint32_t fourCC = 0;
    uint32_t bitCount = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;

    friend bool operator==(const PixelFormat&, const PixelFormat&) = default;
};

// The two texture formats the engine fills: four bits per channel for a 16-bit display, eight for a
// 32-bit one, alpha in the top bits.
inline constexpr PixelFormat kArgb4444{
    PixelFormat::kRgb | PixelFormat::kAlphaPixels, 0, 16, 0x0F00, 0x00F0, 0x000F, 0xF000};
inline constexpr PixelFormat kArgb8888{
    PixelFormat::kRgb | PixelFormat::kAlphaPixels, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};

}  // namespace platform
