/*
 * Fills a palette's red, green and blue from up to 768 bytes of packed colour triples.
 */
#include "display/palette_file.h"

#include <array>
#include <cstdint>

namespace display {

void readPaletteColours(platform::BinaryFile& file, platform::Palette& palette) {
    std::array<std::uint8_t, 256 * 3> bytes;
    file.readAvailable(bytes.data(), bytes.size());
    // Entry i takes bytes 3i, 3i + 1 and 3i + 2. For example, entry 2 takes bytes 6, 7 and 8.
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i].red = bytes[i * 3];
        palette[i].green = bytes[i * 3 + 1];
        palette[i].blue = bytes[i * 3 + 2];
    }
}

}  // namespace display
