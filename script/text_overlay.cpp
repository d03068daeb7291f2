#include "script/text_overlay.h"

#include <algorithm>

#include "engine/display_device.h"

namespace script {

namespace {

constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
constexpr int32_t kNormalWeight = 400;
constexpr uint32_t kWhite = 0x00FFFFFF;
// The debug lines sit below the frame-rate line, in a font of the face's own width.
constexpr int32_t kDebugTop = 30;
constexpr int32_t kDebugLineHeight = 14;
constexpr int32_t kDebugLineSpacing = 15;

// Copies at most the 255 bytes that fit before the terminating zero.
void copyText(std::array<char, kTextCapacity>& to, std::string_view text) {
    const std::size_t length = std::min(text.size(), to.size() - 1);
    std::copy_n(text.data(), length, to.data());
    to[length] = '\0';
}

// x + d as the 32-bit machine adds: positions far off the screen wrap instead of overflowing.
int32_t wrappingAdd(int32_t x, int32_t d) {
    return static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(d));
}

// A stored text as far as its terminating zero: a script string with a zero byte in it ends there.
std::string_view storedText(const std::array<char, kTextCapacity>& text) {
    return text.data();
}

}  // namespace

void TextOverlay::reset(uint32_t now) {
    texts_.fill(TEXT_ENTRY{});
    textCount_ = 0;
    debugOverlay_ = true;
    debugLines_ = {};
    debugLineCount_ = 0;
    fpsCounter_.reset(now);
}

void TextOverlay::tickStart() {
    textCount_ = 0;
    if (debugOverlay_) debugLineCount_ = 0;
}

void TextOverlay::drawText(std::string_view text, int32_t x, int32_t y, int32_t size, int32_t r, int32_t g, int32_t b) {
    if (textCount_ >= kMaxTexts) return;
    TEXT_ENTRY& entry = texts_[textCount_++];
    entry.x = x;
    entry.y = y;
    copyText(entry.text, text);
    entry.size = size;
    entry.colour =
        static_cast<uint32_t>(r & 255) | static_cast<uint32_t>(g & 255) << 8 | static_cast<uint32_t>(b & 255) << 16;
}

void TextOverlay::setDebugMsg(std::string_view text) {
    if (!debugOverlay_ || debugLineCount_ >= kMaxDebugLines) return;
    copyText(debugLines_[debugLineCount_++], text);
}

void TextOverlay::drawOverlay(engine::DisplayDevice& display) const {
    for (std::size_t i = 0; i < textCount_; ++i) {
        const TEXT_ENTRY& entry = texts_[i];
        // The rectangle only places the text: it is drawn unclipped.
        const platform::Rect rect{entry.x, entry.y, wrappingAdd(entry.x, kScreenWidth),
                                  wrappingAdd(entry.y, kScreenHeight)};
        display.setFont(entry.size, entry.size / 2, kNormalWeight);
        display.putText(-1, rect, storedText(entry.text), entry.colour);
    }
    if (!debugOverlay_) return;
    platform::Rect rect{0, kDebugTop, kScreenWidth, kScreenHeight};
    display.setFont(kDebugLineHeight, 0, kNormalWeight);
    for (std::size_t i = 0; i < debugLineCount_; ++i) {
        display.putText(-1, rect, storedText(debugLines_[i]), kWhite);
        rect.top += kDebugLineSpacing;
    }
}

}  // namespace script
