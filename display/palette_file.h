#pragma once

// "pal.pdt": the palette of the 8-bit display path, 768 bytes of 256 colours red, green, blue in
// index order, no header.

#include "platform/binary_file.h"
#include "platform/video/palette.h"

namespace display {

inline constexpr char kPaletteFileName[] = "pal.pdt";

// Reads the 256 colours into red, green and blue of the entries, leaving their flags. A file
// shorter than 768 bytes leaves the missing colours black.
void readPaletteColours(platform::BinaryFile& file, platform::Palette& palette);

}  // namespace display
