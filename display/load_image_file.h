#pragma once

// loadImageFile: the one entry for reading an image file. The first two bytes choose the class:
// "BM" GX_BMP_G, "G2" GX_BMP24, "GP" and "GZ" GX_BMP8; that object goes into the holder and loads
// the file from its start.

#include <memory>

#include "display/gx_bmp.h"

namespace display {

// The holder is emptied first; it stays empty when the file cannot be opened or its first two
// bytes name no format. Otherwise it holds the new object, and the result is that object's load.
bool loadImageFile(const char* fileName, std::unique_ptr<GX_BMP>& holder);

}  // namespace display
