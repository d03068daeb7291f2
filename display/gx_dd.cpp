/*
 * Runs the display's life cycle. prepare sets defaults and the slot table; createDisplay opens the
 * window's renderer and picture, then builds the back buffer and slot surfaces. beginFrame and
 * present run each frame, and destroyDisplay tears it down. Four parallel vectors indexed by slot
 * number hold the slots' descriptions, surfaces, colour keys and key positions, all sized to
 * slotCount by prepare. Most operations return at once when okFlag is false, which set-up failures
 * clear.
 */
#include "display/gx_dd.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "display/direct_draw_errors.h"
#include "display/gx_bmp24.h"
#include "display/load_image_file.h"
#include "display/palette_file.h"
#include "display/text_drawing.h"
#include "platform/shift_jis.h"

namespace display {

namespace {

// The number of offscreen slots prepare makes; validSlot accepts indices 0 and 1.
constexpr std::int32_t kSlotCount = 2;
// How many times restoreSurfaces asks the window to restore a lost picture before giving up.
constexpr int kRestoreAttempts = 10;

// The colour depths a full-screen display mode can have. The picture is always shown in the
// desktop's own mode, but a game that asks for any other depth fails as it did on its own platform.
constexpr bool displayModeExists(std::uint8_t depth) {
    return depth == 8 || depth == 16 || depth == 32;
}

}  // namespace

GX_DD::GX_DD(platform::Backend& backend)
    : backend_(backend), bitmapHolder(std::make_unique<GX_BMP24>()), font(fontLibrary_) {}

GX_DD::~GX_DD() {
    // Only a renderer this object opened is closed.
    if (rendererOpen) window->closeRenderer();
}

void GX_DD::prepare(std::uint8_t depth) {
    width = 640;
    height = 480;
    colourDepth = depth;
    slotCount = kSlotCount;
    windowed = true;
    paletteBitmap.reset();
    // The default font is applied only while okFlag is still true.
    setFont(9, 0, 400);

    // Every slot is reset to no file and zero size, so createOffscreenSurfaces makes no surface
    // for it until a load or blank call sets its size.
    offscreenSlots.assign(slotCount, {});
    offscreenSurfaces.clear();
    offscreenSurfaces.resize(slotCount);
    colourKeys.assign(slotCount, 0);
    colourKeyPositions.assign(slotCount, {});

    if (colourDepth == 8) {
        paletteBitmap = std::make_unique<GX_BMP8>();
        // A 4 × 4 bitmap is enough to carry the colour table and palette.
        paletteBitmap->create(4, 4);
        if (!loadDisplayPalette()) {
            // This message comes after the one loadDisplayPalette shows itself.
            backend_.showMessageBox(nullptr, "パレットが設定できませんでした。", "パレットロードに失敗しました。");
            okFlag = false;
        }
    }
}

bool GX_DD::loadDisplayPalette() {
    // Outside depth 8, or when already unusable, okFlag is returned unchanged.
    if (colourDepth != 8 || !okFlag) return okFlag;
    okFlag = paletteBitmap->loadPalette(kPaletteFileName);
    if (!okFlag) {
        showError("パレットがロードできません。", "エラー");
        return false;
    }
    for (std::size_t i = 0; i < displayPaletteEntries.size(); ++i) {
        const RgbQuad& colour = paletteBitmap->info().colours[i];
        // The colour table's blue, green, red order is turned into red, green, blue with the flag
        // byte set to 1.
        displayPaletteEntries[i] = {colour.red, colour.green, colour.blue, 1};
    }
    return true;
}

bool GX_DD::createDisplay() {
    if (!okFlag) return false;
    if (!window) {
        backend_.showMessageBox(nullptr, "エラー", "フォームが設定されていません。");
        okFlag = false;
        return false;
    }
    if (rendererOpen) {
        backend_.showMessageBox(nullptr, "エラー", "すでにオブジェクトは生成されています。");
        okFlag = false;
        return false;
    }
    // A set-up that cleared okFlag on the way (a slot without its surface) counts as failed: the
    // 3D device is not made for it, and nothing may draw through a display without one.
    const bool result = createSurfaces(!windowed) && okFlag && createDevice3D();
    if (!result) {
        showError("生成に失敗しました。", "DirectDrawの生成ミス");
        return false;
    }
    return true;
}

bool GX_DD::createSurfaces(bool fullScreen) {
    // rendererOpen is set as soon as the renderer opens, so destroyDisplay and the destructor
    // close it even if a later step fails.
    if (!window->openRenderer()) {
        backend_.showMessageBox(window, fullScreen ? "フルスクリーンエラー" : "ウィンドウエラー",
                                "DirectDrawオブジェクトの\r\n生成に失敗しました。");
        okFlag = false;
        return false;
    }
    rendererOpen = true;
    if (fullScreen && !displayModeExists(colourDepth)) {
        showError("ディスプレイが\r\nすべてのカラーモード候補に\r\n対応していません。", "フルスクリーンエラー１");
        okFlag = false;
        return false;
    }
    if (!window->createPicture(width, height)) {
        showError("プライマリサーフェスの生成に失敗しました。", "エラー");
        okFlag = false;
        return false;
    }
    // primaryMade lets restoreSurfaces ask about a lost picture only once a picture exists.
    primaryMade = true;
    if (width <= 0 || height <= 0) {  // a window without a client area has no back buffer to draw in
        okFlag = false;
        return false;
    }
    backBuffer = std::make_unique<platform::Surface>(width, height);
    createOffscreenSurfaces();
    return true;
}

void GX_DD::createOffscreenSurfaces() {
    // The first pass makes surfaces only for slots with both sides positive; a failed creation
    // leaves that entry empty.
    for (std::int32_t i = 0; i < slotCount; ++i) {
        if (offscreenSlots[i].height > 0 && offscreenSlots[i].width > 0) createSlotSurface(i);
    }
    for (std::int32_t i = 0; i < slotCount; ++i) {
        // The second pass draws only the slots whose surface exists.
        if (offscreenSurfaces[i]) fillSlot(i);
    }
}

bool GX_DD::createSlotSurface(std::int32_t index) {
    try {
        // Only allocation failure is caught; it sets lastResult so showDirectDrawError can name
        // it.
        offscreenSurfaces[index] =
            std::make_unique<platform::Surface>(offscreenSlots[index].width, offscreenSlots[index].height);
        lastResult = kResultOk;
        return true;
    } catch (const std::bad_alloc&) {
        lastResult = kResultOutOfMemory;
    }
    char text[128];
    std::snprintf(text, sizeof text, "オフスクリーンサーフェス%d番の生成に失敗しました。", index);
    showError(text, "エラー");
    showDirectDrawError();
    okFlag = false;
    return false;
}

void GX_DD::fillSlot(std::int32_t index) {
    const OffscreenSlot& slot = offscreenSlots[index];
    // An empty name marks a blank slot made by createBlankSurface.
    if (slot.fileName[0] == '\0') {
        fillWhite({0, 0, slot.width, slot.height}, index);
    } else if (loadImageFile(slot.fileName.data(), bitmapHolder)) {
        GX_BMP::blitToDC(*offscreenSurfaces[index], 0, 0, slot.width, slot.height, *bitmapHolder, 0, 0);
    }
    // An image that can no longer be read leaves the slot cleared rather than drawn from nothing.
    const KeyPosition position = colourKeyPositions[index];
    // The key is re-read at the slot's stored key position and applied to the new surface.
    setColorKey(index, readKeyPixel(index, position.x, position.y));
}

bool GX_DD::beginFrame() {
    if (!okFlag || !backBuffer) return false;
    presented_ = false;
    // Each frame starts from a back buffer filled with 0, and presented_ is cleared so
    // presentedFrame gives nothing until the next present.
    backBuffer->fill(backBuffer->bounds(), 0);
    const std::int32_t restored = restoreSurfaces();
    if (restored == 1) return true;
    // The picture could not be restored; a full rebuild is tried only while the window is shown
    // and active, and even then this frame is skipped.
    if (restored == 0 && !window->isMinimised() && window->isActive()) {
        destroyDisplay();
        createDisplay();
    }
    return false;
}

std::int32_t GX_DD::restoreSurfaces() {
    if (!okFlag) return -2;
    // Nothing to restore: before the picture exists, or while it is intact.
    if (!primaryMade || !window->pictureLost()) return 1;
    // The surfaces share the display memory the picture lived in, and went with it.
    backBuffer->lose();
    for (const auto& surface : offscreenSurfaces) {
        if (surface) surface->lose();
    }
    // The loop stops early once the picture is back; if it is still lost after ten tries, the
    // surfaces stay lost.
    for (int attempt = 0; attempt < kRestoreAttempts && window->pictureLost(); ++attempt) window->restorePicture();
    if (window->pictureLost()) return 0;
    backBuffer->restore();
    for (std::int32_t i = 0; i < slotCount; ++i) {
        if (!offscreenSurfaces[i]) continue;
        offscreenSurfaces[i]->restore();
        // Key positions go back to (0, 0), so each restored slot takes its key from its top-left
        // pixel.
        colourKeyPositions[i] = {};
        fillSlot(i);
    }
    return -1;
}

void GX_DD::present(bool waitForVerticalBlank) {
    if (!okFlag || !backBuffer) return;
    // presented_ holds whatever the window reports, so a failed present leaves presentedFrame
    // empty.
    presented_ = window->present(*backBuffer, waitForVerticalBlank);
}

std::optional<platform::Image> GX_DD::presentedFrame() const {
    if (!presented_) return std::nullopt;
    return platform::imageFromSurface(*backBuffer);
}

bool GX_DD::loadSurface(std::int32_t index, const char* fileName) {
    if (!okFlag || !validSlot(index)) return false;
    // A file that cannot be loaded makes the whole display unusable, not just this slot.
    okFlag = loadImageFile(fileName, bitmapHolder);
    if (!okFlag) {
        backend_.showMessageBox(window, platform::shiftJisToUtf8Lossy(fileName), "ファイルがオープンできません。");
        return false;
    }
    // In that case the slot's name, size and surface stay as they were.
    if (!rendererOpen) return true;  // before the display exists the call only loads the bitmap

    OffscreenSlot& slot = offscreenSlots[index];
    // The old surface is released before the new one is made.
    offscreenSurfaces[index].reset();
    slot.fileName.fill('\0');
    // The name is cut to 256 characters; the fill above keeps it terminated.
    std::strncpy(slot.fileName.data(), fileName, slot.fileName.size() - 1);
    slot.height = bitmapHolder->height();
    slot.width = bitmapHolder->width();
    if (!createSlotSurface(index)) return false;
    setColorKey(index, colourKeys[index]);  // the stored key is applied again, not read again
    GX_BMP::blitToDC(*offscreenSurfaces[index], 0, 0, slot.width, slot.height, *bitmapHolder, 0, 0);
    return okFlag;
}

bool GX_DD::createBlankSurface(std::int32_t index, std::int32_t blankWidth, std::int32_t blankHeight) {
    if (!okFlag || !validSlot(index)) return false;
    // A fresh 24-bit holder replaces any loaded image, whatever its format.
    bitmapHolder = std::make_unique<GX_BMP24>();
    okFlag = bitmapHolder->create(blankWidth, blankHeight);
    OffscreenSlot& slot = offscreenSlots[index];
    // The slot is recorded even before the display exists, so createOffscreenSurfaces later builds
    // it and fills it white.
    slot.fileName.fill('\0');
    slot.height = bitmapHolder->height();
    slot.width = bitmapHolder->width();
    if (!rendererOpen || !okFlag) return okFlag;

    offscreenSurfaces[index].reset();
    if (!createSlotSurface(index)) return false;
    setColorKey(index, colourKeys[index]);
    fillWhite({0, 0, slot.width, slot.height}, index);
    return okFlag;
}

void GX_DD::setColorKey(std::int32_t index, std::uint32_t value) {
    if (!okFlag || !validSlot(index)) return;
    // The key is stored even for a slot without a surface, and surface creation applies the stored
    // key again later.
    if (platform::Surface* surface = slotSurface(index)) surface->setSourceColourKey(value);
    colourKeys[index] = value;
}

std::uint32_t GX_DD::readKeyPixel(std::int32_t index, std::int32_t x, std::int32_t y) {
    if (!okFlag || !validSlot(index)) return 0;
    const OffscreenSlot& slot = offscreenSlots[index];
    // Any coordinate outside the slot sends both to 0.
    if (x < 0 || y < 0 || x >= slot.width || y >= slot.height) x = y = 0;
    // The position is kept even when no pixel can be read, for fillSlot to use after a restore.
    colourKeyPositions[index] = {x, y};
    platform::Surface* surface = slotSurface(index);
    if (!surface) return 0;
    const std::optional<platform::LockedPixels> locked = surface->lock();
    if (!locked) return 0;
    std::uint32_t value;
    // Pixels are 4 bytes. For example, (3, 2) with a pitch of 2560 reads offset 2 × 2560 + 3 × 4 =
    // 5132.
    std::memcpy(&value, locked->bits + static_cast<std::size_t>(y) * locked->pitch + x * sizeof value, sizeof value);
    surface->unlock();
    return value;
}

void GX_DD::destroyDisplay() {
    // The 3D device is released first, and even when no renderer is open.
    releaseDevice3D();
    if (!rendererOpen) return;
    // The surfaces go before the renderer closes; the slot table is kept, so createDisplay can
    // rebuild the slots.
    for (auto& surface : offscreenSurfaces) surface.reset();
    backBuffer.reset();
    window->closeRenderer();
    rendererOpen = primaryMade = presented_ = false;
}

void GX_DD::setFont(std::int32_t cellHeight, std::int32_t averageWidth, std::int32_t weight) {
    if (!okFlag) return;
    // A failed font is reported, but okFlag stays true.
    if (!display::setFont(font, cellHeight, averageWidth, weight)) {
        backend_.showMessageBox(window, "エラー", "フォントの作成に失敗しました。");
    }
}

void GX_DD::putText(std::int32_t target, const platform::Rect& rect, std::string_view text, std::uint32_t colour) {
    if (!okFlag) return;
    // An invalid slot index gives no surface, so nothing is drawn.
    platform::Surface* surface = target == -1 ? backBuffer.get() : slotSurface(target);
    if (surface) display::putText(font, *surface, rect, text, colour);
}

void GX_DD::fillWhite(const platform::Rect& rect, std::int32_t target) {
    // fillWhite checks no okFlag, so fillSlot and createBlankSurface can paint through it.
    platform::Surface* surface = target < 0 ? backBuffer.get() : slotSurface(target);
    if (surface) display::fillWhite(*surface, rect);
}

void GX_DD::showError(std::string_view text, std::string_view caption) {
    // The platform's message boxes show over a full-screen window by themselves: nothing to flip.
    backend_.showMessageBox(window, caption, text);
}

void GX_DD::showDirectDrawError() {
    showError(directDrawErrorText(lastResult), "エラーメッセージ");
}

platform::Surface* GX_DD::slotSurface(std::int32_t index) const {
    // Null for an index outside the table, or for a slot without a surface.
    return validSlot(index) ? offscreenSurfaces[index].get() : nullptr;
}

}  // namespace display
