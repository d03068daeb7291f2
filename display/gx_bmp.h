#pragma once

// GX_BMP: one image in memory as the engine's bitmap classes hold it: a device-independent bitmap
// (pixel memory, header and colour table) and, for 8-bit images, a 256-entry palette. Rows are
// stored bottom row first; a 24-bit pixel is the bytes blue, green, red; an 8-bit pixel indexes
// the colour table. The texture loader reads pixels and colour table directly.
//
// The classes GX_BMP_G ("BM" files), GX_BMP24 ("G2") and GX_BMP8 ("GP", "GZ" and palettes) fill
// in the four operations below; the base answers false to all of them.

#include <cstdint>
#include <optional>
#include <vector>

#include "display/bitmap_info.h"
#include "platform/binary_file.h"
#include "platform/video/palette.h"
#include "platform/video/surface.h"

namespace display {

class GX_BMP {
public:
    virtual ~GX_BMP() = default;

    // A blank (zeroed) bitmap of the given size.
    virtual bool create(int width, int height);
    // Reads an image file, replacing the bitmap. A failed load leaves no bitmap.
    virtual bool load(const char* fileName);
    // Takes the colour table of an 8-bit image.
    virtual bool copyPalette(const GX_BMP& source);
    // Reads a palette file (or makes a grey ramp when fileName is null).
    virtual bool loadPalette(const char* fileName);

    // Copies the w × h pixels at (sourceX, sourceY) of source (top-down image coordinates) to
    // (x, y) of target, converting to the target's 32-bit pixels; clipped to both. False when the
    // source has no bitmap or the target cannot be locked.
    static bool blitToDC(platform::Surface& target, int x, int y, int w, int h, const GX_BMP& source, int sourceX,
                         int sourceY);

    bool hasBitmap() const { return !bitmap_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    // 24 or 8 once an image exists; 0 for a "BM" reader that has loaded nothing.
    std::uint8_t bitCount() const { return bitCount_; }
    const BitmapInfo& info() const { return info_; }
    // Pixel memory, bottom row first, rows rowLength() bytes apart.
    const std::uint8_t* bits() const { return bitmap_.data(); }
    int rowLength() const { return static_cast<int>(dibRowLength(width_, info_.header.bitCount)); }
    // The palette of an 8-bit image, built from its colour table with flags 1.
    const std::optional<platform::Palette>& palette() const { return palette_; }

protected:
    // Sides the readers accept: positive and no larger than any game uses. Checked before the size
    // a header announces is compared with the file.
    static bool plausibleSize(std::int32_t width, std::int32_t height);

    // headerBitCount goes into the header; bitCount is what bitCount() reports until a load.
    GX_BMP(std::uint16_t headerBitCount, std::uint8_t bitCount);

    // Allocates zeroed pixel memory for width × height at the header's bit count and mirrors the
    // size into the header. False (and no bitmap) for sizes that are not positive or too large.
    bool createBitmap(std::int32_t width, std::int32_t height);
    void deleteBitmap();
    // Fills the whole pixel memory from the file; a short read leaves no bitmap.
    bool readBits(platform::BinaryFile& file);

    // Makes the palette from the colour table (red, green, blue, flags 1), replacing the old one.
    void rebuildPalette();
    // The colour table takes effect for the bitmap: false when there is no bitmap to take it.
    bool applyColourTable() const { return hasBitmap(); }

    BitmapInfo info_;
    std::uint8_t bitCount_;
    std::optional<platform::Palette> palette_;

private:
    std::vector<std::uint8_t> bitmap_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace display
