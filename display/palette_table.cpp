/*
 * Reads "pal.pdt" into a palette table at most once, caching the result with the table's loaded
 * flag.
 */
#include "display/palette_table.h"

#include "display/palette_file.h"

namespace display {

bool readPaletteTable(PaletteTable& table) {
    if (table.loaded) return true;
    platform::BinaryFile file = platform::BinaryFile::open(kPaletteFileName);
    // A missing file leaves loaded false, so a later call tries again.
    if (!file.isOpen()) return false;
    readPaletteColours(file, table.entries);
    table.loaded = true;
    return true;
}

}  // namespace display
