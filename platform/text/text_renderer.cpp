/*
 * Draws UTF-8 text onto a surface with cached fonts: setFont looks up or opens the font for a
 * request and makes it current, and drawText decodes the text, walks the code points with a pen
 * and blends each glyph's coverage into the locked pixels. Fonts live in a map keyed by request;
 * at the limit the map is cleared whole, which also drops the current font. The surface stays
 * locked for the whole string.
 */
#include "platform/text/text_renderer.h"

#include <algorithm>

#include "platform/text/utf8.h"

namespace platform {

namespace {

// Fonts kept open at most; the engine asks for a handful of sizes, so a full cache is simply
// emptied.
constexpr std::size_t kMaxCachedFonts = 32;

// A COLORREF keeps red in its low byte; swapping red and blue gives the surface's 0x00RRGGBB, so
// 0x000000FF (red) becomes 0x00FF0000.
Pixel pixelOfColorRef(std::uint32_t colorRef) {
    return (colorRef & 0xFF) << 16 | (colorRef & 0xFF00) | (colorRef >> 16 & 0xFF);
}

// out = colour × coverage + out × (1 − coverage), per channel.
Pixel blend(Pixel out, Pixel colour, unsigned coverage) {
    Pixel result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const unsigned from = out >> shift & 0xFF;
        const unsigned to = colour >> shift & 0xFF;
        // Adding 127 before dividing by 255 rounds to nearest; at coverage 255 the result is
        // exactly the colour.
        result |= ((to * coverage + from * (255 - coverage) + 127) / 255) << shift;
    }
    return result;
}

// Positions are 64-bit: a script may place text anywhere in the 32-bit range, and the pen moves on
// from there.
void drawGlyph(const LockedPixels& pixels, int width, int height, std::int64_t x, std::int64_t y, const Glyph& glyph,
               Pixel colour) {
    // Clipping the glyph box to the surface keeps every write inside it; a glyph wholly off the
    // surface gives an empty range and draws nothing.
    const std::int64_t left = std::max<std::int64_t>(x, 0), right = std::min<std::int64_t>(x + glyph.width, width);
    const std::int64_t top = std::max<std::int64_t>(y, 0), bottom = std::min<std::int64_t>(y + glyph.height, height);
    for (std::int64_t row = top; row < bottom; ++row) {
        auto* out = reinterpret_cast<Pixel*>(pixels.bits + row * pixels.pitch);
        const std::uint8_t* coverage = glyph.coverage.data() + (row - y) * glyph.width;
        for (std::int64_t column = left; column < right; ++column) {
            const std::uint8_t amount = coverage[column - x];
            if (amount != 0) out[column] = blend(out[column], colour, amount);
        }
    }
}

}  // namespace

Font* TextRenderer::cached(const FontRequest& request) {
    if (const auto found = fonts_.find(request); found != fonts_.end()) return found->second.get();
    if (fonts_.size() >= kMaxCachedFonts) {
        fonts_.clear();
        // Clearing destroyed the font current_ pointed at, so it must not be kept.
        current_ = nullptr;
    }
    std::unique_ptr<Font> font = library_.open(request);
    if (!font) return nullptr;
    return fonts_.emplace(request, std::move(font)).first->second.get();
}

bool TextRenderer::setFont(const FontRequest& request) {
    current_ = cached(request);
    return current_ != nullptr;
}

Font* TextRenderer::currentFont() {
    return current_ ? current_ : cached(kDefaultFont);
}

void TextRenderer::drawText(Surface& target, const Rect& rect, std::string_view text, std::uint32_t colorRef) {
    Font* font = currentFont();
    if (!font) return;
    const auto pixels = target.lock();
    if (!pixels) return;
    const Pixel colour = pixelOfColorRef(colorRef);
    const std::u32string characters = decodeUtf8(text);
    std::int64_t penX = rect.left;
    std::int64_t lineTop = rect.top;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const char32_t character = characters[i];
        if (character == U'\r' || character == U'\n') {
            // "\r\n" counts as a single line break.
            if (character == U'\r' && i + 1 < characters.size() && characters[i + 1] == U'\n') ++i;
            penX = rect.left;
            lineTop += font->cellHeight();
            continue;
        }
        const Glyph& glyph = font->glyph(character);
        drawGlyph(*pixels, target.width(), target.height(), penX + glyph.left, lineTop + font->ascent() - glyph.top,
                  glyph, colour);
        penX += glyph.advance;
    }
    target.unlock();
}

}  // namespace platform
