#pragma once

// Text drawn the way GDI's DrawText draws it with DT_NOCLIP and a transparent background: each
// line starts at the rectangle's left edge, the first at its top, the next one cell height lower
// after every line break ("\r\n", "\n" or "\r"); no wrapping, and glyphs that run past the
// rectangle are drawn all the same. Only the glyphs' own coverage is blended onto the surface.

#include <map>
#include <memory>
#include <string_view>

#include "platform/text/font_library.h"
#include "platform/video/rect.h"
#include "platform/video/surface.h"

namespace platform {

// What a device context draws with before any font is selected (GDI's stock system font has a
// 16-pixel bold cell).
inline const FontRequest kDefaultFont{"MS PGothic", 16, 0, 700};

class TextRenderer {
public:
    explicit TextRenderer(FontLibrary& library) : library_(library) {}

    // Makes request the current font. When no face can be opened the current font becomes none
    // (text then draws with the default font) and the result is false.
    bool setFont(const FontRequest& request);
    // The current font, or the default one; null only when no face at all can be opened.
    Font* currentFont();

    // Draws UTF-8 text into rect in colour 0x00BBGGRR (a Windows COLORREF). Nothing when the
    // surface cannot be locked.
    void drawText(Surface& target, const Rect& rect, std::string_view text, std::uint32_t colorRef);

private:
    // The opened font for a request, kept for the next time the same request comes.
    Font* cached(const FontRequest& request);

    FontLibrary& library_;
    std::map<FontRequest, std::unique_ptr<Font>> fonts_;
    Font* current_ = nullptr;
};

}  // namespace platform
