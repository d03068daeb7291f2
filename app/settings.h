#pragma once
// The display settings file "init.dat": 8 bytes, little-endian, written by the settings dialog and
// read once at start.
//
//   offset 0  uint32  version      format version (the dialog writes 1; the runtime ignores it)
//   offset 4  uint8   fullScreen   1 = full screen, anything else = window
//   offset 5  uint8   halfSize     1 = 320x240 client area, 0 = 640x480
//   offset 6  uint8   colourDepth  bits per pixel handed to the display
//   offset 7  uint8   usePad       non-zero = load the pad plug-in

#include <cstdint>

namespace app {

struct Settings {
    uint32_t version = 1;
    uint8_t fullScreen = 0;
    uint8_t halfSize = 0;
    uint8_t colourDepth = 16;
    uint8_t usePad = 0;
};

// Reads "init.dat" from the working directory. A missing file gives the defaults above; a file
// that ends early gives each field it lacks its "cut short" value: full screen 1, half size 0,
// depth 16, pad 0 (so a file that stops before offset 4 means full screen). Values are not
// range-checked: they are used as they come.
Settings readSettings();

}  // namespace app
