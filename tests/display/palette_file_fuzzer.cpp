// Fuzz target: any bytes as "pal.pdt".

#include <cstdint>
#include <cstdio>

#include "display/palette_file.h"

// Feeds any bytes, opened as an in-memory read-only stream, to the palette colour reader and
// ignores the result.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::BinaryFile file(fmemopen(const_cast<std::uint8_t*>(data), size, "rb"));
    platform::Palette palette;
    display::readPaletteColours(file, palette);
    return 0;
}
