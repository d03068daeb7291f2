/*
 * Checks the Shift-JIS text helpers: setFont choosing the face and cell height, putText drawn
 * pixel for pixel like the renderer's own UTF-8 drawing of the same characters, and fillWhite's
 * rectangle.
 */
#include "display/text_drawing.h"

#include <gtest/gtest.h>

#include "platform/video/image.h"

namespace display::test {
namespace {

class TextDrawingTest : public ::testing::Test {
protected:
    platform::FontLibrary library_{[](const std::string&) {}};
    platform::TextRenderer renderer_{library_};

    // Both helpers use the same surface, rectangle and colour, so equal pixel vectors mean the
    // same glyphs were drawn.
    std::vector<std::uint32_t> drawnUtf8(std::string_view text) {
        platform::Surface surface(200, 80);
        renderer_.drawText(surface, {5, 5, 200, 80}, text, 0xFFFFFF);
        return platform::imageFromSurface(surface).pixels;
    }
    std::vector<std::uint32_t> drawnShiftJis(std::string_view text) {
        platform::Surface surface(200, 80);
        putText(renderer_, surface, {5, 5, 200, 80}, text, 0xFFFFFF);
        return platform::imageFromSurface(surface).pixels;
    }
};

TEST_F(TextDrawingTest, FontsAreTheGothicFace) {
    ASSERT_TRUE(setFont(renderer_, 14, 0, 400));
    EXPECT_EQ(renderer_.currentFont()->family(), "IPAGothic");
    EXPECT_EQ(renderer_.currentFont()->cellHeight(), 14);
}

TEST_F(TextDrawingTest, ShiftJisTextDrawsAsItsCharacters) {
    ASSERT_TRUE(setFont(renderer_, 20, 10, 400));
    // "表示\nテスト": 表 ends in 0x5C, the byte of a backslash.
    EXPECT_EQ(drawnShiftJis("\x95\x5c\x8e\xa6\n\x83\x65\x83\x58\x83\x67"), drawnUtf8("表示\nテスト"));
    // The literal is split because "\xffb" would be read as one hex escape; the stray 0xFF byte is
    // expected to draw as "?".
    EXPECT_EQ(drawnShiftJis("a\xff"
                            "b"),
              drawnUtf8("a?b"));
}

TEST_F(TextDrawingTest, FillWhitePaintsTheRectangle) {
    platform::Surface surface(4, 4);
    // The right and bottom edges are exclusive: columns 1 and 2, rows 1 to 3.
    fillWhite(surface, {1, 1, 3, 4});
    EXPECT_EQ(surface.pixel(1, 1), 0x00FFFFFFu);
    EXPECT_EQ(surface.pixel(2, 3), 0x00FFFFFFu);
    EXPECT_EQ(surface.pixel(0, 0), 0u);
    EXPECT_EQ(surface.pixel(3, 1), 0u);
}

}  // namespace
}  // namespace display::test
