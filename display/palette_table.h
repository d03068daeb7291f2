#pragma once

// The 3D device's own copy of "pal.pdt", read once: the palette of palettised textures.

#include "platform/video/palette.h"

namespace display {

struct PaletteTable {
    platform::Palette entries{};
    bool loaded = false;
};

// True at once when the table is loaded; otherwise reads "pal.pdt" into red, green and blue of the
// entries (the flags stay as they are) and marks it loaded. False when the file cannot be opened.
bool readPaletteTable(PaletteTable& table);

}  // namespace display
