/*
 * Tests TextRenderer by drawing into a fresh 320 × 240 black surface and measuring the result with
 * inkOf, which counts every non-zero pixel as ink. Each test gets its own FontLibrary, built with
 * a callback that ignores its string, and a renderer over it. setFont picks the face used by later
 * drawText calls, so tests that rely on a known cell height call it first. Layout checks compare
 * whole surfaces or ink boxes, and use the 20-pixel height of kGothic20 as the step from one line
 * to the next.
 */
#include "platform/text/text_renderer.h"

#include <gtest/gtest.h>

#include <limits>

#include "ink.h"
#include "platform/video/image.h"

namespace platform::test {
namespace {

// Read as family, height, width and weight, going by the tests below that vary the second and
// third numbers and pass 400 or 700 last; its height of 20 is the line step the layout tests
// expect.
const FontRequest kGothic20{"ＭＳ ゴシック", 20, 0, 400};

class TextRendererTest : public ::testing::Test {
protected:
    FontLibrary library_{[](const std::string&) {}};
    TextRenderer renderer_{library_};

    // Each call starts from a new all-black surface, so inkOf sees only this text; the default
    // rectangle leaves a 10-pixel margin, and 0xFFFFFF is white in either byte order.
    Surface draw(std::string_view text, const Rect& rect = {10, 10, 300, 200}, std::uint32_t colorRef = 0xFFFFFF) {
        Surface surface(320, 240);
        renderer_.drawText(surface, rect, text, colorRef);
        return surface;
    }
};

TEST_F(TextRendererTest, DefaultFontDrawsBeforeAnySetFont) {
    const Ink ink = inkOf(draw("Now Loading"));
    EXPECT_GT(ink.pixels, 50);
    EXPECT_GE(ink.box.left, 10);
    EXPECT_GE(ink.box.top, 10);
}

TEST_F(TextRendererTest, EachLineBreakStartsALineOneCellLower) {
    ASSERT_TRUE(renderer_.setFont(kGothic20));
    const Surface one = draw("Ag");
    // Every break form must shift the whole picture down by exactly one 20-pixel cell: row y of
    // the one-line drawing must equal row y + 20 of the broken one, pixel for pixel.
    for (const char* text : {"\nAg", "\r\nAg", "\rAg"}) {
        const Surface two = draw(text);
        // y stops at 219 so that y + 20 stays inside the 240 rows.
        for (int y = 0; y + 20 < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                ASSERT_EQ(two.pixel(x, y + 20), one.pixel(x, y))
                    << "text " << testing::PrintToString(text) << " at " << x << "," << y;
            }
        }
    }
    // "\n\r" is two breaks.
    EXPECT_EQ(inkOf(draw("\n\rAg")).box, inkOf(one).box.offset(0, 40));
}

TEST_F(TextRendererTest, LinesStartAtTheLeftEdgeAndGlyphsStayInTheirCell) {
    ASSERT_TRUE(renderer_.setFont(kGothic20));
    // With the rectangle's left edge at 40, the first ink may sit up to 3 pixels to its right; two
    // 20-pixel lines starting at 30 end by row 70, so the descenders of g and j stay inside their
    // cells.
    const Ink ink = inkOf(draw("Hgj\nHgj", {40, 30, 300, 200}));
    EXPECT_GE(ink.box.left, 40);
    EXPECT_LE(ink.box.left, 43);
    EXPECT_GE(ink.box.top, 30);
    EXPECT_LE(ink.box.bottom, 30 + 2 * 20);
}

TEST_F(TextRendererTest, TextLongerThanItsRectangleIsNotClipped) {
    ASSERT_TRUE(renderer_.setFont(kGothic20));
    // The rectangle is only 20 × 15, yet ten W's must reach past x = 100 and the second line past
    // y = 40, so the rectangle sets where drawing starts but does not clip it.
    const Ink ink = inkOf(draw("WWWWWWWWWW\nWWWW", {10, 10, 30, 25}));
    EXPECT_GT(ink.box.right, 100);
    EXPECT_GT(ink.box.bottom, 40);
}

// Sizes and places come from scripts as any 32-bit numbers: text far off the surface draws nothing,
// and a huge font is made at a size that still draws at once (a glyph the size of the surface).
TEST_F(TextRendererTest, ExtremeSizesAndPlacesDrawSafely) {
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    // The first two rectangles sit a few pixels below INT_MAX, where adding a glyph's width or a
    // line step would overflow an int; the third ends at the origin and starts at INT_MIN. None
    // may leave any ink.
    for (const Rect& far : {Rect{kMax - 10, 10, kMax, 20}, Rect{10, kMax - 5, 20, kMax}, Rect{kMin, kMin, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << far.left << "," << far.top);
        ASSERT_TRUE(renderer_.setFont(kGothic20));
        EXPECT_EQ(inkOf(draw("WWWW\nWWWW", far)).pixels, 0);
    }
    // Both 32-bit limits and ±100000 must still give a font that draws; the rectangle starts 1000
    // rows above the surface, yet some of the W must land on it.
    for (const int height : {kMin, -100000, 100000, kMax}) {
        SCOPED_TRACE(height);
        ASSERT_TRUE(renderer_.setFont({"ＭＳ ゴシック", height, height, 400}));
        EXPECT_GT(inkOf(draw("W", {0, -1000, 320, 240})).pixels, 0);
    }
}

TEST_F(TextRendererTest, JapaneseTextDrawsIpaGothicGlyphs) {
    ASSERT_TRUE(renderer_.setFont(kGothic20));
    // currentFont exposes the face setFont settled on, so its family and glyph coverage can be
    // checked directly rather than through pixels.
    Font* font = renderer_.currentFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->family(), "IPAGothic");
    for (const char32_t character : std::u32string(U"日本語のテキスト、ゲーム")) {
        EXPECT_TRUE(font->hasGlyph(character)) << static_cast<unsigned>(character);
    }
    // Two different characters give two different pictures (a missing glyph is one box for all).
    const Surface sun = draw("日");
    const Surface book = draw("本");
    // More than 30 pixels of ink shows the glyph really drew, so the inequality below cannot pass
    // on a blank drawing.
    EXPECT_GT(inkOf(sun).pixels, 30);
    EXPECT_NE(imageFromSurface(sun).pixels, imageFromSurface(book).pixels);
}

TEST_F(TextRendererTest, WidthScalesTheGlyphsAndZeroKeepsTheFacesOwn) {
    // Sets a 20-high font of the given width and returns the ink width of eight M's, so any change
    // in glyph size adds up over eight cells.
    const auto inkWidth = [&](int width) {
        EXPECT_TRUE(renderer_.setFont({"ＭＳ ゴシック", 20, width, 400}));
        return inkOf(draw("MMMMMMMM")).box.width();
    };
    const int natural = inkWidth(0);
    EXPECT_NEAR(inkWidth(10), natural, 3);  // half the height is the gothic face's own width
    // Doubling the width from 10 to 20 must roughly double the ink width, with 8 pixels of slack
    // because the measured width is itself about twice as large.
    EXPECT_NEAR(inkWidth(20), 2 * natural, 8);
}

TEST_F(TextRendererTest, BoldDrawsHeavierStrokes) {
    ASSERT_TRUE(renderer_.setFont(kGothic20));
    const int normal = inkOf(draw("Bold text")).pixels;
    ASSERT_TRUE(renderer_.setFont({"ＭＳ ゴシック", 20, 0, 700}));
    // Weight 700 must add more than a quarter to the ink count: if normal is 400 pixels, bold
    // needs more than 500.
    EXPECT_GT(inkOf(draw("Bold text")).pixels, normal * 5 / 4);
}

TEST_F(TextRendererTest, ColourIsAColorRefAndTheBackgroundStays) {
    ASSERT_TRUE(renderer_.setFont(kGothic20));
    Surface surface(100, 40);
    // The surface stores 0x00RRGGBB, so this background is red 0x10, green 0x20, blue 0x30;
    // drawText takes 0x00BBGGRR, so its 0x000000FF must come out as surface red 0x00FF0000.
    surface.fill(surface.bounds(), 0x00102030);
    renderer_.drawText(surface, {0, 0, 100, 40}, "I", 0x000000FF);  // red as 0x00BBGGRR
    int solid = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 100; ++x) {
            const Pixel pixel = surface.pixel(x, y);
            solid += pixel == 0x00FF0000;
            // An edge pixel is a blend from background toward red, so its blue byte can only fall
            // from 0x30 and its red byte can only rise from 0x10.
            if (pixel != 0x00FF0000 && pixel != 0x00102030) {
                // A blended edge: between background and red in every channel.
                EXPECT_LE(pixel & 0xFF, 0x30u);
                EXPECT_GE(pixel >> 16 & 0xFF, 0x10u);
            }
        }
    }
    EXPECT_GT(solid, 10);
    // The far corner lies outside the narrow I, so it must keep the fill colour exactly.
    EXPECT_EQ(surface.pixel(99, 39), 0x00102030u);
}

TEST_F(TextRendererTest, LostSurfaceGetsNothing) {
    Surface surface(50, 50);
    // The text is drawn while the surface is lost; after restore the surface must hold no ink at
    // all.
    surface.lose();
    renderer_.drawText(surface, {0, 0, 50, 50}, "text", 0xFFFFFF);
    surface.restore();
    EXPECT_EQ(inkOf(surface).pixels, 0);
}

}  // namespace
}  // namespace platform::test
