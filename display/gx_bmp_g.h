#pragma once

// GX_BMP_G: a Windows "BM" bitmap file, uncompressed, 24 bits per pixel or 8 with a 256-colour
// table. The offset and colour-count fields of the headers are not used: pixels follow the headers
// (and, at 8 bits, the 256 colours) directly.

#include "display/gx_bmp.h"

namespace display {

class GX_BMP_G : public GX_BMP {
public:
    GX_BMP_G() : GX_BMP(0, 0) {}

    bool load(const char* fileName) override;
};

}  // namespace display
