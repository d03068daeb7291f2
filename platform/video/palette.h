#pragma once

// The 256-entry colour palette of the 8-bit display path: the display palette, the palette of an
// 8-bit image and the 3D device's default texture palette all share this shape.

#include <array>
#include <cstdint>

namespace platform {

struct PaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;

    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

using Palette = std::array<PaletteEntry, 256>;

// Entry i is (i, i, i) with flags 1: the palette used when no palette file exists.
Palette greyRampPalette();

}  // namespace platform
