#pragma once

// Builders of small image files in each format the bitmap readers take. Pixel (x, y) of every
// image (y = 0 the top row) has a colour made from its position, so a test can check where each
// pixel landed.

#include <cstdint>
#include <string>
#include <vector>

namespace display::test {

using Bytes = std::vector<std::uint8_t>;

// Colour-table index of pixel (x, y) in 8-bit images, and the colour of table entry i.
inline std::uint8_t indexAt(int x, int y) {
    return static_cast<std::uint8_t>(16 * y + x + 1);
}
inline std::uint32_t tableColour(int i) {
    return static_cast<std::uint32_t>((i * 3) << 16 | (i * 5) << 8 | (i * 7)) & 0xFFFFFF;
}
// The 0x00RRGGBB colour of pixel (x, y) in 24-bit images.
inline std::uint32_t colourAt(int x, int y) {
    return static_cast<std::uint32_t>(0x10 * x + 1) << 16 | (0x20 * y + 2) << 8 | 0x33;
}

inline void put32(Bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
inline void put16(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Bottom-up rows of blue, green, red, each padded to a multiple of 4 bytes.
inline Bytes rows24(int width, int height) {
    Bytes out;
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = colourAt(x, y);
            out.insert(out.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                                   static_cast<std::uint8_t>(c >> 16)});
        }
        while (out.size() % 4 != 0) out.push_back(0);
    }
    return out;
}

inline Bytes indices8(int width, int height) {
    Bytes out;
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) out.push_back(indexAt(x, y));
    }
    return out;
}

inline Bytes bmFile(int width, int height, int bitCount, std::uint32_t compression = 0) {
    Bytes out(14, 0);
    out[0] = 'B';
    out[1] = 'M';
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(height));
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(bitCount));
    put32(out, compression);
    for (int i = 0; i < 5; ++i) put32(out, 0);
    if (bitCount == 24) {
        const Bytes rows = rows24(width, height);
        out.insert(out.end(), rows.begin(), rows.end());
        return out;
    }
    for (int i = 0; i < 256; ++i) put32(out, tableColour(i));  // blue, green, red, unused
    const Bytes pixels = indices8(width, height);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

inline Bytes rawHeader(char kind, std::int32_t height, std::int32_t width) {
    Bytes out{'G', static_cast<std::uint8_t>(kind)};
    put32(out, static_cast<std::uint32_t>(height));
    put32(out, static_cast<std::uint32_t>(width));
    return out;
}

inline Bytes g2File(int width, int height) {
    Bytes out = rawHeader('2', height, width);
    const Bytes rows = rows24(width, height);
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

// kind 'P' (with colours) or 'Z' (without).
inline Bytes g8File(char kind, int width, int height) {
    Bytes out = rawHeader(kind, height, width);
    const Bytes pixels = indices8(width, height);
    out.insert(out.end(), pixels.begin(), pixels.end());
    if (kind == 'P') {
        for (int i = 0; i < 256; ++i) {
            const std::uint32_t c = tableColour(i);
            out.insert(out.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                                   static_cast<std::uint8_t>(c)});
        }
    }
    return out;
}

inline Bytes withoutLast(Bytes bytes, std::size_t count) {
    bytes.resize(bytes.size() - count);
    return bytes;
}

}  // namespace display::test
