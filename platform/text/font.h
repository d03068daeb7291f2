#pragma once

// One opened face at one GDI size: the cell metrics DrawText lays lines out with, and glyphs
// rendered to 8-bit coverage, cached by character.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/text/font_request.h"

namespace platform {

struct Glyph {
    int left = 0;  // from the pen position to the first column
    int top = 0;   // from the baseline up to the first row
    int width = 0;
    int height = 0;
    int advance = 0;                     // pixels to the next pen position
    std::vector<std::uint8_t> coverage;  // width × height, top row first
};

class Font {
public:
    // Opens face index of file at the size request asks for. syntheticBold thickens the strokes
    // of a face that has no bold weight of its own, as GDI does. Null when FreeType cannot.
    static std::unique_ptr<Font> open(FT_Library library, const std::string& file, int index,
                                      const FontRequest& request, bool syntheticBold, std::string family);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The family fontconfig chose for the request.
    const std::string& family() const { return family_; }
    // Height of one line: the requested cell height.
    int cellHeight() const { return cellHeight_; }
    // From the top of the cell to the baseline.
    int ascent() const { return ascent_; }
    bool hasGlyph(char32_t character) const { return FT_Get_Char_Index(face_, character) != 0; }
    const Glyph& glyph(char32_t character);

private:
    Font(FT_Face face, std::string family, bool syntheticBold);
    void setSize(const FontRequest& request);

    FT_Face face_;
    std::string family_;
    bool syntheticBold_;
    int cellHeight_ = 0;
    int ascent_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace platform
