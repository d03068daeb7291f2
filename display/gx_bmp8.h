#pragma once

// GX_BMP8: an 8-bit image with its colour table and palette: blank ones, "GP" files (magic,
// height, width, width × height bottom-up indices, then 256 colours red, green, blue) and "GZ"
// files (the same without colours: the image keeps the colour table it has). Also the holder of
// the display palette read from "pal.pdt".

#include "display/gx_bmp.h"

namespace display {

class GX_BMP8 : public GX_BMP {
public:
    GX_BMP8() : GX_BMP(8, 8) {}

    bool create(int width, int height) override;
    bool load(const char* fileName) override;
    // False unless source and this image are both 8-bit; the source is left as it is.
    bool copyPalette(const GX_BMP& source) override;
    // Writes the palette log as it goes; without a file name the palette is a grey ramp.
    bool loadPalette(const char* fileName) override;
};

}  // namespace display
