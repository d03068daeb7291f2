/*
 * Forwards the display's font, text and fill requests to the platform renderer and surface; text
 * is converted from Shift-JIS to UTF-8 before it is drawn.
 */
#include "display/text_drawing.h"

#include "platform/shift_jis.h"

namespace display {

namespace {

constexpr platform::Pixel kWhite = 0x00FFFFFF;

}  // namespace

bool setFont(platform::TextRenderer& renderer, int height, int width, int weight) {
    // The face is fixed, so only height, width and weight change from one call to the next.
    return renderer.setFont({kFontFace, height, width, weight});
}

void putText(platform::TextRenderer& renderer, platform::Surface& target, const platform::Rect& rect,
             std::string_view text, std::uint32_t colour) {
    renderer.drawText(target, rect, platform::shiftJisToUtf8Lossy(text), colour);
}

void fillWhite(platform::Surface& target, const platform::Rect& rect) {
    target.fill(rect, kWhite);
}

}  // namespace display
