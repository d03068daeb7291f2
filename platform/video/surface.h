#pragma once

// A software surface standing in for a DirectDraw surface: 32-bit XRGB pixels (0x00RRGGBB, the
// byte order blue, green, red, unused), locked for direct access, colour-filled and blitted with an
// optional source colour key, clipped to a clip rectangle like a surface with a one-rectangle
// clipper. A surface can be lost, as a video-memory surface is when the display changes; while lost
// it refuses every operation until restore() gives it back with cleared contents.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/video/rect.h"

namespace platform {

using Pixel = std::uint32_t;

// What lock() hands out: the first pixel of the top row and the distance in bytes between rows.
struct LockedPixels {
    std::uint8_t* bits = nullptr;
    int pitch = 0;
};

class Surface {
public:
    // A surface of the given size (each at least 1), every pixel 0.
    Surface(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    Rect bounds() const { return {0, 0, width_, height_}; }

    // nullopt while lost or already locked.
    std::optional<LockedPixels> lock();
    void unlock();

    // Read-only view of row y (0 = top) for presenting and screenshots.
    const Pixel* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    Pixel pixel(int x, int y) const { return row(y)[x]; }

    // Blits and fills land only inside the clip rectangle (the whole surface when none is set).
    void setClipRect(std::optional<Rect> clip) { clip_ = clip; }

    // The source colour key: pixels of this value are skipped when this surface is the source of a
    // keyed blit. Only the colour bits take part; the unused top byte is ignored.
    void setSourceColourKey(std::optional<Pixel> key) { sourceColourKey_ = key; }
    std::optional<Pixel> sourceColourKey() const { return sourceColourKey_; }

    // Fills rect with colour. False while lost or locked.
    bool fill(const Rect& rect, Pixel colour);

    // Copies sourceRect of source to (x, y), skipping key-coloured pixels when useSourceColourKey is
    // set and the source has a key. Both rectangles are clipped; source may be this surface. False
    // while either surface is lost or locked.
    bool blit(int x, int y, const Surface& source, const Rect& sourceRect, bool useSourceColourKey);

    bool isLost() const { return lost_; }
    // What the display backend does when it takes the memory away.
    void lose() { lost_ = true; }
    // Gives a lost surface its memory back, cleared to 0: the owner must redraw it.
    void restore();

private:
    bool usable() const { return !lost_ && !locked_; }
    Rect clipRect() const { return clip_ ? clip_->intersect(bounds()) : bounds(); }

    int width_;
    int height_;
    std::vector<Pixel> pixels_;
    std::optional<Rect> clip_;
    std::optional<Pixel> sourceColourKey_;
    bool lost_ = false;
    bool locked_ = false;
};

}  // namespace platform
