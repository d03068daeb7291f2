#include "display/palette_table.h"

#include "display/palette_file.h"

namespace display {

bool readPaletteTable(PaletteTable& table) {
    if (table.loaded) return true;
    BinaryFile file = BinaryFile::open(kPaletteFileName);
    if (!file.isOpen()) return false;
    readPaletteColours(file, table.entries);
    table.loaded = true;
    return true;
}

}  // namespace display
