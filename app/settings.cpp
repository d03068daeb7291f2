/*
 * Reads init.dat field by field in file order. Each field that the file does not fully supply
 * takes its own fallback value.
 */
#include "app/settings.h"

#include <cstdio>
#include <memory>

#include "platform/game_files.h"

namespace app {
namespace {

// Reads one little-endian field of `width` bytes; false when the file ends first.
bool readField(FILE* file, uint32_t& value, int width) {
    uint8_t bytes[4];
    // The width must be between 1 and 4 to fit the buffer.
    if (std::fread(bytes, 1, width, file) != static_cast<size_t>(width)) return false;
    value = 0;
    // The bytes are assembled from the last one down, so the bytes 01 00 00 00 give 1.
    for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return true;
}

void readByte(FILE* file, uint8_t& field, uint8_t valueWhenCut) {
    uint32_t value;
    // Once a read comes up short at the end of the file, the later reads fail too, so every field
    // after it takes its cut-short value.
    field = readField(file, value, 1) ? static_cast<uint8_t>(value) : valueWhenCut;
}

}  // namespace

Settings readSettings() {
    Settings settings;
    std::unique_ptr<FILE, int (*)(FILE*)> file(platform::openGameFile("init.dat", "rb"), std::fclose);
    // With no file, this returns the struct's defaults, where fullScreen is 0, unlike the
    // cut-short value of 1.
    if (!file) return settings;
    if (!readField(file.get(), settings.version, 4)) settings.version = 1;
    readByte(file.get(), settings.fullScreen, 1);
    readByte(file.get(), settings.halfSize, 0);
    readByte(file.get(), settings.colourDepth, 16);
    readByte(file.get(), settings.usePad, 0);
    return settings;
}

}  // namespace app
