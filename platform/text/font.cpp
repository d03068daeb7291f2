#include "platform/text/font.h"

#include <freetype/ftoutln.h>
#include <freetype/tttables.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {

namespace {

// GDI's default when a request gives no height.
constexpr int kDefaultCellHeight = 16;
// The largest cell height and average width a font is made at. A glyph beyond the picture's size
// shows nothing more, and rasterising one of tens of thousands of pixels takes seconds and
// gigabytes: a script's size is only a number.
constexpr int kMaxCellSize = 2048;

// A GDI size's magnitude, at most kMaxCellSize (the most negative int has no magnitude of its own).
int cellSize(int size) {
    return static_cast<int>(std::min<long long>(std::llabs(size), kMaxCellSize));
}

// The face's cell in font units: GDI measures a TrueType cell from the Windows ascent and
// descent of the OS/2 table; faces without one fall back to the typographic extent.
void cellUnits(FT_Face face, double& ascent, double& descent) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
        return;
    }
    ascent = face->ascender;
    descent = -face->descender;
    if (ascent + descent <= 0) {
        ascent = face->units_per_EM * 0.8;
        descent = face->units_per_EM * 0.2;
    }
}

// The face's average character width in font units, what GDI compares a requested width with.
double averageWidthUnits(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->xAvgCharWidth > 0) return os2->xAvgCharWidth;
    return face->units_per_EM / 2.0;
}

}  // namespace

std::unique_ptr<Font> Font::open(FT_Library library, const std::string& file, int index, const FontRequest& request,
                                 bool syntheticBold, std::string family) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), index, &face) != 0) return nullptr;
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font(face, std::move(family), syntheticBold));
    font->setSize(request);
    return font;
}

Font::Font(FT_Face face, std::string family, bool syntheticBold)
    : face_(face), family_(std::move(family)), syntheticBold_(syntheticBold) {}

Font::~Font() {
    FT_Done_Face(face_);
}

void Font::setSize(const FontRequest& request) {
    // A negative GDI height asks for the em size rather than the cell; both come out as the
    // cell here, which is what the engine's positive heights mean.
    cellHeight_ = request.height == 0 ? kDefaultCellHeight : cellSize(request.height);
    double ascentUnits = 0;
    double descentUnits = 0;
    cellUnits(face_, ascentUnits, descentUnits);
    const double units = face_->units_per_EM;
    const double yPixelsPerEm = cellHeight_ * units / (ascentUnits + descentUnits);
    const double xPixelsPerEm =
        request.width == 0 ? yPixelsPerEm : cellSize(request.width) * units / averageWidthUnits(face_);
    FT_Set_Char_Size(face_, static_cast<FT_F26Dot6>(std::lround(xPixelsPerEm * 64)),
                     static_cast<FT_F26Dot6>(std::lround(yPixelsPerEm * 64)), 72, 72);
    ascent_ = static_cast<int>(std::lround(ascentUnits * yPixelsPerEm / units));
}

const Glyph& Font::glyph(char32_t character) {
    if (const auto found = glyphs_.find(character); found != glyphs_.end()) return found->second;
    Glyph& glyph = glyphs_[character];
    if (FT_Load_Char(face_, character, FT_LOAD_NO_BITMAP) != 0) return glyph;
    FT_GlyphSlot slot = face_->glyph;
    int extraAdvance = 0;
    if (syntheticBold_ && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // One pixel thicker horizontally, and one pixel wider, like GDI's simulated bold.
        FT_Outline_EmboldenXY(&slot->outline, 64, 0);
        extraAdvance = 1;
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6) + extraAdvance;
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
    for (int y = 0; y < glyph.height; ++y) {
        const std::uint8_t* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        std::copy(row, row + glyph.width, glyph.coverage.begin() + static_cast<std::ptrdiff_t>(y) * glyph.width);
    }
    return glyph;
}

}  // namespace platform
