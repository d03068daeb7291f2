#pragma once

// The header and colour table of a device-independent bitmap, laid out as in a "BM" file: what
// every image of the system is described by once loaded.

#include <array>
#include <cstdint>

namespace display {

struct BitmapInfoHeader {
    std::uint32_t size = 40;
    std::int32_t width = 0;
    std::int32_t height = 0;  // positive: the bottom row is stored first
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;  // 0: uncompressed, the only kind the readers accept
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 4619;
    std::int32_t yPelsPerMeter = 4619;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;
};

// One colour-table entry, in file order.
struct RgbQuad {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;

    friend bool operator==(const RgbQuad&, const RgbQuad&) = default;
};

struct BitmapInfo {
    BitmapInfoHeader header;
    std::array<RgbQuad, 256> colours{};
};

// Bytes in one stored row of width pixels: DIB rows are padded to a multiple of 4 bytes.
constexpr std::int64_t dibRowLength(std::int64_t width, int bitCount) {
    return (width * bitCount / 8 + 3) & ~3LL;
}

}  // namespace display
