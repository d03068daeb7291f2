#pragma once

// GX_BMP24: a 24-bit image: blank ones for offscreen surfaces, and "G2" files (magic, height,
// width, then bottom-up rows of blue, green, red padded to a multiple of 4 bytes).

#include "display/gx_bmp.h"

namespace display {

class GX_BMP24 : public GX_BMP {
public:
    GX_BMP24() : GX_BMP(24, 24) {}

    bool create(int width, int height) override;
    bool load(const char* fileName) override;
};

}  // namespace display
