#pragma once
// The display settings file "init.dat": 8 bytes, little-endian, written by the settings dialog and
// read once at start by the runtime. Both programs read and write it here.
//
//   offset 0  uint32  version      format version (the dialog writes 1; the runtime ignores it)
//   offset 4  uint8   fullScreen   1 = full screen, anything else = window
//   offset 5  uint8   halfSize     1 = 320x240 client area, 0 = 640x480
//   offset 6  uint8   colourDepth  bits per pixel handed to the display
//   offset 7  uint8   usePad       non-zero = use a game pad

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

struct Settings {
    uint32_t version = 1;
    uint8_t fullScreen = 0;
    uint8_t halfSize = 0;
    uint8_t colourDepth = 16;
    uint8_t usePad = 0;
};

constexpr size_t kSettingsFileSize = 8;

// The settings in the bytes of a file that exists. A file that ends early gives each field it
// lacks its "cut short" value: version 1, full screen 1, half size 0, depth 16, pad 0 (so a file
// that stops before offset 4 means full screen). Bytes after the eighth are ignored. Values are
// not range-checked: they are used as they come.
Settings settingsFromBytes(std::string_view bytes);
// The 8 bytes of the file.
std::string settingsBytes(const Settings& settings);

// Reads "init.dat" from the working directory: the defaults above when it is missing.
Settings readSettings();
// Replaces "init.dat" whole, or leaves it as it was and says why (platform/replace_game_file.h).
bool writeSettings(const Settings& settings, std::error_code& error);

}  // namespace platform
