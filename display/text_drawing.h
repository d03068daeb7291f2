#pragma once

// The drawing half of GX_DD's setFont, putText and fillWhite: the display checks okFlag, picks the
// surface and shows the message box; these make the font, draw the string and paint the rectangle.

#include <cstdint>
#include <string_view>

#include "platform/text/text_renderer.h"
#include "platform/video/rect.h"
#include "platform/video/surface.h"

namespace display {

// The face every display font is made with.
inline constexpr char kFontFace[] = "ＭＳ ゴシック";

// Replaces the current font by kFontFace at height (cell height in pixels), width (average
// character width, 0 for the face's own) and weight. False when no font can be made: the display
// then shows "フォントの作成に失敗しました。" and text draws with the default font.
bool setFont(platform::TextRenderer& renderer, int height, int width, int weight);

// Draws Shift-JIS text into rect of target with the current font: left and top aligned, a new
// line at each line break, no wrapping, no clipping, transparent background, colour 0x00BBGGRR.
// Bytes that are not Shift-JIS draw as '?'.
void putText(platform::TextRenderer& renderer, platform::Surface& target, const platform::Rect& rect,
             std::string_view text, std::uint32_t colour);

// Paints rect of target white (0x00FFFFFF).
void fillWhite(platform::Surface& target, const platform::Rect& rect);

}  // namespace display
