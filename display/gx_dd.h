#pragma once

// GX_DD: the 2D display of the game window. Every frame is drawn into one 32-bit back buffer and
// presented through the window's renderer: in a window 1:1 in the client area, in full screen
// scaled to the desktop. Beside it live a table of two offscreen surfaces with colour keys, the
// 8-bit display palette read from "pal.pdt", and the font that text is drawn with.
//
// The platform stands in for the original's display objects: the window's renderer is the display
// object, its picture the primary surface. Both can be lost when the platform resets them;
// beginFrame notices, restores them (or builds the display anew) and skips that frame.
//
// Every failure is shown once in a message box with a fixed Japanese text; the display then marks
// itself unusable (okFlag false) and all further operations quietly do nothing.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "display/gx_bmp.h"
#include "display/gx_bmp8.h"
#include "platform/backend.h"
#include "platform/text/text_renderer.h"
#include "platform/video/image.h"
#include "platform/video/palette.h"
#include "platform/video/surface.h"

namespace display {

// An offscreen slot: the image file it was loaded from (empty for a blank slot) and its size; a
// slot with a zero side has no surface.
struct OffscreenSlot {
    std::array<char, 257> fileName{};
    std::int32_t height = 0;
    std::int32_t width = 0;
};

struct KeyPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

class GX_DD {
    // Made before the fields: the font is opened from it.
    platform::Backend& backend_;
    platform::FontLibrary fontLibrary_;

public:
    // The bitmap holder starts as an empty GX_BMP24; the display is usable until something fails.
    explicit GX_DD(platform::Backend& backend);
    virtual ~GX_DD();
    GX_DD(const GX_DD&) = delete;
    GX_DD& operator=(const GX_DD&) = delete;

    // The 3D device is made here by the 3D display; the 2D display needs none.
    virtual bool createDevice3D() { return true; }
    // The 3D display releases its device here.
    virtual void releaseDevice3D() {}
    // Gives slot `index` a white surface of width x height.
    bool createBlankSurface(std::int32_t index, std::int32_t width, std::int32_t height);
    // Gives slot `index` the image of a file (Shift-JIS name), keyed by its stored colour.
    bool loadSurface(std::int32_t index, const char* fileName);
    // The current font: cell height, average width (0 = the face's own), weight.
    void setFont(std::int32_t height, std::int32_t width, std::int32_t weight);
    // Shift-JIS text in colour 0x00BBGGRR onto the back buffer (target -1) or a slot.
    void putText(std::int32_t target, const platform::Rect& rect, std::string_view text, std::uint32_t colour);
    // After a loss: -2 display unusable, 1 nothing was lost, 0 the picture cannot be restored, -1
    // everything was restored (and must be drawn again). The 3D display reloads its textures too.
    virtual std::int32_t restoreSurfaces();

    // Once at start, before the window, mode and size are set: defaults, the default font, the
    // slot table and, at colour depth 8, the display palette.
    void prepare(std::uint8_t depth);
    // Brings the display up in the mode `windowed` chooses. False after showing why.
    bool createDisplay();
    // Before drawing a frame: clears the back buffer and recovers from a loss. False: do not draw.
    bool beginFrame();
    // Shows the back buffer in the window.
    void present(bool waitForVerticalBlank);
    // The back buffer as the last present showed it; nothing once a new frame has begun.
    std::optional<platform::Image> presentedFrame() const;

    void setColorKey(std::int32_t index, std::uint32_t value);
    // The pixel value at (x, y) of a slot, which becomes its key position ((0, 0) when outside).
    std::uint32_t readKeyPixel(std::int32_t index, std::int32_t x, std::int32_t y);
    // Paints rect white on the back buffer (negative target) or a slot. Works even when unusable.
    void fillWhite(const platform::Rect& rect, std::int32_t target);
    void destroyDisplay();

    // The runtime's message box, owned by the game window (UTF-8 text and caption).
    void showError(std::string_view text, std::string_view caption);
    // The text for lastResult, captioned "エラーメッセージ".
    void showDirectDrawError();

    std::unique_ptr<GX_BMP> bitmapHolder;
    std::unique_ptr<GX_BMP8> paletteBitmap;
    platform::TextRenderer font;  // the current font; the default one until setFont succeeds
    platform::Palette displayPaletteEntries{};
    platform::Window* window = nullptr;
    bool rendererOpen = false;  // the display object
    bool primaryMade = false;   // the picture the back buffer is presented into
    std::unique_ptr<platform::Surface> backBuffer;
    std::vector<std::unique_ptr<platform::Surface>> offscreenSurfaces;
    std::vector<std::uint32_t> colourKeys;
    std::vector<KeyPosition> colourKeyPositions;
    std::uint8_t colourDepth = 16;
    std::vector<OffscreenSlot> offscreenSlots;
    bool okFlag = true;
    std::int32_t slotCount = 0;
    bool windowed = true;
    std::int32_t lastResult = 0;
    std::int32_t width = 640;
    std::int32_t height = 480;

private:
    // Reads "pal.pdt" into the display palette (colour depth 8 only).
    bool loadDisplayPalette();
    // The set-up of either mode: the window's renderer and picture (in full screen shown scaled,
    // in a window 1:1), the back buffer, the offscreen slots. False after showing why.
    bool createSurfaces(bool fullScreen);
    void createOffscreenSurfaces();
    // A surface for slot index at its size; false (with the messages shown) when it cannot be made.
    bool createSlotSurface(std::int32_t index);
    // Draws a slot's image (or white for a blank slot) and takes its colour key.
    void fillSlot(std::int32_t index);
    bool validSlot(std::int32_t index) const { return index >= 0 && index < slotCount; }
    platform::Surface* slotSurface(std::int32_t index) const;

    bool presented_ = false;  // the back buffer holds the frame the window shows
};

}  // namespace display
