// The text and debug overlay as the display is asked to draw it: what scripts queue, in which font,
// colour and place, how long it stays, and the frame-rate line; then the whole overlay drawn by the
// real display, compared with a picture kept beside this test.

#include "script/text_overlay.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless_backend.h"
#include "render3d/gx_d3d.h"
#include "tests/app/recording_subsystems.h"
#include "tests/support/golden_image.h"

namespace script {
namespace {

using testing_support::Journal;

// "ゲーム" in Shift-JIS.
const std::string kGameInShiftJis = "\x83\x51\x81\x5b\x83\x80";

std::unique_ptr<platform::HeadlessBackend> headlessBackend(std::ostream& messageBoxes) {
    std::string error;
    return std::make_unique<platform::HeadlessBackend>(std::make_unique<platform::VirtualClock>(),
                                                       *platform::parseScriptedInput("", error), messageBoxes);
}

// An overlay drawn onto a display that notes every font and text it is given.
class TextOverlayTest : public ::testing::Test {
protected:
    TextOverlayTest() { display.textJournal = &drawn; }

    // What one drawOverlay asks of the display.
    Journal drawOverlay() {
        drawn.clear();
        overlay.drawOverlay(display);
        return drawn;
    }
    // What one frame-rate line asks of the display.
    Journal drawFpsLine(uint32_t now, uint32_t drawSceneStart) {
        drawn.clear();
        overlay.drawFpsLine(display, now, drawSceneStart);
        return drawn;
    }

    std::ostringstream boxes;
    std::unique_ptr<platform::HeadlessBackend> backend = headlessBackend(boxes);
    Journal shellJournal;
    Journal drawn;
    testing_support::RecordingDisplay display{shellJournal, *backend, true};
    TextOverlay overlay;
};

const std::string kDebugFont = "font 14 0 400";

TEST_F(TextOverlayTest, TextsAreDrawnInCallOrderAndTheHundredAndFirstIsDropped) {
    overlay.reset(0);
    for (int i = 0; i <= 100; ++i) overlay.drawText("text " + std::to_string(i), i, 2 * i, 20, 0, 0, 255);
    const Journal journal = drawOverlay();

    ASSERT_EQ(journal.size(), 2 * 100 + 1) << "a font and a text for each of 100 texts, then the debug font";
    EXPECT_EQ(journal[0], "font 20 10 400");
    EXPECT_EQ(journal[1], "text -1 (0,0,640,480) 00FF0000 text 0");
    EXPECT_EQ(journal[2 * 99], "font 20 10 400");
    EXPECT_EQ(journal[2 * 99 + 1], "text -1 (99,198,739,678) 00FF0000 text 99");
    EXPECT_EQ(journal.back(), kDebugFont);
}

TEST_F(TextOverlayTest, EachTextHasItsOwnFontRectangleAndColour) {
    const struct {
        const char* name;
        int32_t x, y, size, r, g, b;
        const char* font;
        const char* text;
    } cases[] = {
        {"plain", 10, 20, 24, 255, 128, 0, "font 24 12 400", "text -1 (10,20,650,500) 000080FF A"},
        {"only the low 8 bits of a component count", 0, 0, 14, 300, 0, 0, "font 14 7 400",
         "text -1 (0,0,640,480) 0000002C A"},
        {"negative and large components", 0, 0, 14, -1, 256, 511, "font 14 7 400", "text -1 (0,0,640,480) 00FF00FF A"},
        {"odd size: the width rounds toward zero", 0, 0, 15, 0, 0, 0, "font 15 7 400",
         "text -1 (0,0,640,480) 00000000 A"},
        {"size 0", 0, 0, 0, 0, 0, 0, "font 0 0 400", "text -1 (0,0,640,480) 00000000 A"},
        {"negative size", 0, 0, -21, 0, 0, 0, "font -21 -10 400", "text -1 (0,0,640,480) 00000000 A"},
        {"off the screen", -50, 470, 14, 0, 0, 0, "font 14 7 400", "text -1 (-50,470,590,950) 00000000 A"},
        {"at the largest position the rectangle wraps", INT32_MAX, INT32_MIN, 14, 0, 0, 0, "font 14 7 400",
         "text -1 (2147483647,-2147483648,-2147483009,-2147483168) 00000000 A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        overlay.reset(0);
        overlay.drawText("A", c.x, c.y, c.size, c.r, c.g, c.b);
        EXPECT_EQ(drawOverlay(), (Journal{c.font, c.text, kDebugFont}));
    }
}

// Texts and debug lines are kept as zero-terminated 256-byte fields; Shift-JIS bytes go through as given.
TEST_F(TextOverlayTest, TextsAndDebugLinesKeepAtMost255Bytes) {
    const struct {
        const char* name;
        std::string given;
        std::string drawn;
    } cases[] = {
        {"300 bytes", std::string(300, 'a'), std::string(255, 'a')},
        {"255 bytes", std::string(255, 'b'), std::string(255, 'b')},
        {"Shift-JIS", kGameInShiftJis, kGameInShiftJis},
        {"a zero byte ends the text", std::string("ab\0cd", 5), "ab"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        overlay.reset(0);
        overlay.drawText(c.given, 0, 0, 14, 0, 0, 0);
        overlay.setDebugMsg(c.given);
        const Journal expected = {"font 14 7 400", "text -1 (0,0,640,480) 00000000 " + c.drawn, kDebugFont,
                                  "text -1 (0,30,640,480) 00FFFFFF " + c.drawn};
        EXPECT_EQ(drawOverlay(), expected);
    }
}

TEST_F(TextOverlayTest, DebugLinesFollowTheTextsOneBelowTheOtherFromY30InWhite) {
    overlay.reset(0);
    overlay.setDebugMsg("first");
    overlay.drawText("title", 5, 6, 30, 1, 2, 3);
    overlay.setDebugMsg("second");
    overlay.setDebugMsg("third");
    const Journal expected = {
        "font 30 15 400",
        "text -1 (5,6,645,486) 00030201 title",
        kDebugFont,
        "text -1 (0,30,640,480) 00FFFFFF first",
        "text -1 (0,45,640,480) 00FFFFFF second",
        "text -1 (0,60,640,480) 00FFFFFF third",
    };
    EXPECT_EQ(drawOverlay(), expected);
}

TEST_F(TextOverlayTest, TheHundredAndFirstDebugLineIsDropped) {
    overlay.reset(0);
    for (int i = 0; i <= 100; ++i) overlay.setDebugMsg("line " + std::to_string(i));
    const Journal journal = drawOverlay();

    ASSERT_EQ(journal.size(), 1 + 100);
    EXPECT_EQ(journal[0], kDebugFont);
    EXPECT_EQ(journal[1], "text -1 (0,30,640,480) 00FFFFFF line 0");
    EXPECT_EQ(journal.back(), "text -1 (0,1515,640,480) 00FFFFFF line 99");
}

// The debug overlay is switched on by the reset at game start; before it nothing of it is queued or drawn.
TEST_F(TextOverlayTest, BeforeTheResetTheDebugOverlayIsOff) {
    overlay.setDebugMsg("ignored");
    overlay.drawText("shown", 0, 0, 14, 0, 0, 0);
    EXPECT_EQ(drawOverlay(), (Journal{"font 14 7 400", "text -1 (0,0,640,480) 00000000 shown"}));

    overlay.reset(0);
    overlay.setDebugMsg("queued");
    EXPECT_EQ(drawOverlay(), (Journal{kDebugFont, "text -1 (0,30,640,480) 00FFFFFF queued"}));
}

// Texts live from the tick that queued them to the next tick's start: every frame between draws them again.
TEST_F(TextOverlayTest, TextsAndDebugLinesLastUntilTheNextTickStarts) {
    overlay.reset(0);
    overlay.drawText("old", 0, 0, 14, 0, 0, 0);
    overlay.setDebugMsg("old debug");
    const Journal firstFrame = drawOverlay();
    EXPECT_EQ(firstFrame.size(), 4);
    EXPECT_EQ(drawOverlay(), firstFrame);

    overlay.tickStart();
    EXPECT_EQ(drawOverlay(), Journal{kDebugFont});

    overlay.drawText("new", 0, 0, 14, 0, 0, 0);
    overlay.setDebugMsg("new debug");
    const Journal expected = {"font 14 7 400", "text -1 (0,0,640,480) 00000000 new", kDebugFont,
                              "text -1 (0,30,640,480) 00FFFFFF new debug"};
    EXPECT_EQ(drawOverlay(), expected);
}

TEST_F(TextOverlayTest, ResetEmptiesBothQueues) {
    overlay.reset(0);
    overlay.drawText("text", 0, 0, 14, 0, 0, 0);
    overlay.setDebugMsg("debug");
    overlay.reset(0);
    EXPECT_EQ(drawOverlay(), Journal{kDebugFont});
}

// The line shows the frames of the previous whole second, 0 during the first, and the milliseconds of
// this frame's scene; it sets no font of its own.
TEST_F(TextOverlayTest, FpsLineShowsTheFramesOfThePreviousSecond) {
    const uint32_t start = 5000;
    const struct {
        uint32_t now, drawSceneStart;
        const char* line;
    } frames[] = {
        {start + 10, start + 7, "FPS 0 [bitTime 03]"},  // the first second
        {start + 400, start + 400, "FPS 0 [bitTime 00]"},
        {start + 999, start + 874, "FPS 0 [bitTime 125]"},  // 999 ms is not yet more than 999
        {start + 1000, start + 980, "FPS 4 [bitTime 20]"},  // the second one: four frames in the first
        {start + 1500, start + 1490, "FPS 4 [bitTime 10]"},
        {start + 1999, start + 1990, "FPS 4 [bitTime 09]"},
        {start + 2000, start + 1990, "FPS 3 [bitTime 10]"},  // the third one: three frames in the second
    };
    overlay.reset(start);
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.now - start);
        EXPECT_EQ(drawFpsLine(frame.now, frame.drawSceneStart),
                  Journal{std::string("text -1 (0,0,640,480) 00FFFFFF ") + frame.line});
    }
}

// The millisecond clock wraps after 49.7 days; the second still ends 1000 ms after it began.
TEST_F(TextOverlayTest, FpsLineCountsAcrossAWrapOfTheClock) {
    const uint32_t start = UINT32_MAX - 99;
    overlay.reset(start);
    EXPECT_EQ(drawFpsLine(start + 50, start + 40), Journal{"text -1 (0,0,640,480) 00FFFFFF FPS 0 [bitTime 10]"});
    EXPECT_EQ(drawFpsLine(899, UINT32_MAX - 4), Journal{"text -1 (0,0,640,480) 00FFFFFF FPS 0 [bitTime 904]"});
    EXPECT_EQ(drawFpsLine(900, 895), Journal{"text -1 (0,0,640,480) 00FFFFFF FPS 3 [bitTime 05]"});
}

TEST_F(TextOverlayTest, ResetStartsTheCountAgain) {
    overlay.reset(0);
    for (uint32_t now : {100u, 200u, 1000u}) drawFpsLine(now, now);
    overlay.reset(1000);
    EXPECT_EQ(drawFpsLine(1500, 1500), Journal{"text -1 (0,0,640,480) 00FFFFFF FPS 0 [bitTime 00]"});
    EXPECT_EQ(drawFpsLine(2001, 2001), Journal{"text -1 (0,0,640,480) 00FFFFFF FPS 2 [bitTime 00]"});
}

// The real display on the headless backend, 640 x 480 at 32 bits, drawing frames as the frame loop
// does: the frame-rate line at the end of the scene, then the overlay.
class RealDisplayOverlayTest : public ::testing::Test {
protected:
    RealDisplayOverlayTest() {
        window = backend->createWindow({});
        d3d = std::make_unique<render3d::GX_D3D>(*backend);
        d3d->prepare(32);
        d3d->setWindow(window.get(), true, 640, 480);
    }

    void drawFrame(uint32_t now, uint32_t drawSceneStart) {
        ASSERT_TRUE(d3d->beginFrame());
        overlay.drawFpsLine(*d3d, now, drawSceneStart);
        overlay.drawOverlay(*d3d);
        d3d->present(false);
    }

    std::ostringstream boxes;
    std::unique_ptr<platform::HeadlessBackend> backend = headlessBackend(boxes);
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<render3d::GX_D3D> d3d;
    TextOverlay overlay;
};

// Texts of several sizes and colours, one in Shift-JIS and one of two lines, three debug lines,
// and the frame-rate line in the debug lines' font that the previous frame left current.
TEST_F(RealDisplayOverlayTest, OverlayMatchesGolden) {
    ASSERT_TRUE(d3d->createDisplay());
    overlay.reset(0);
    overlay.drawText("Hello, overlay", 40, 100, 32, 255, 64, 64);
    overlay.drawText(kGameInShiftJis + " START", 40, 160, 48, 64, 255, 64);
    overlay.drawText("small blue text at size 12", 40, 240, 12, 96, 160, 255);
    overlay.drawText("two lines\r\nin yellow", 360, 100, 20, 255, 255, 0);
    overlay.setDebugMsg("scene script\\title.nut");
    overlay.setDebugMsg("camera 0.0 2.5 -5.0");
    overlay.setDebugMsg(kGameInShiftJis + " debug");
    for (uint32_t now : {250u, 500u, 750u, 1000u}) drawFrame(now, now - 7);

    EXPECT_EQ(boxes.str(), "");
    const auto frame = d3d->presentedFrame();
    ASSERT_TRUE(frame.has_value());
    testing_support::expectMatchesGolden(*frame, "golden/text_overlay.png", 40);
}

}  // namespace
}  // namespace script
