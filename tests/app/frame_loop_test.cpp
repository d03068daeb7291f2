/*
 * Runs the game's main loop headlessly, with a controllable clock and a scripted stream of timed
 * window and mouse events. The tests check tick timing, pausing while minimised or inactive,
 * shutdown order, cursor counting and the order of startup calls. Each test creates a GameFolder
 * for files and a HeadlessRun whose main, game, journal and message boxes record what happened;
 * run() stops at tickLimit ticks or at a scripted close.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "model/folder_prefixes.h"
#include "tests/support/game_folder.h"
#include "timed_game.h"

namespace {

using testing_support::GameFolder;
using testing_support::HeadlessRun;

// Pins the only tick at exactly 30 ms after startedAt.
TEST(FrameLoop, FirstTickComesThirtyMillisecondsAfterGameStart) {
    GameFolder folder;
    HeadlessRun run;
    run.main->tickLimit = 1;
    run.main->run();
    ASSERT_EQ(run.game->ticks.size(), 1u);
    EXPECT_EQ(run.game->ticks[0] - run.game->startedAt, 30u);
}

// Advancing the clock 180 ms inside the first tick forces a catch-up: the next three ticks must
// share one timestamp, and the fifth must come later.
TEST(FrameLoop, SlowFrameIsFollowedByThreeTicksBackToBack) {
    GameFolder folder;
    HeadlessRun run;
    run.main->tickLimit = 6;
    run.game->everyTick = [&run] {
        if (run.game->ticks.size() == 1) run.clock().advance(180);  // the first tick's frame takes 180 ms
    };
    run.main->run();
    const auto& ticks = run.game->ticks;
    ASSERT_EQ(ticks.size(), 6u);
    EXPECT_GE(ticks[1] - ticks[0], 180u);
    EXPECT_EQ(ticks[1], ticks[2]);
    EXPECT_EQ(ticks[2], ticks[3]);
    EXPECT_GT(ticks[4], ticks[3]) << "the bank keeps only the remainder";
}

// Ten seconds spent minimised produce no ticks and no catch-up. After the restore, no two ticks
// may share a timestamp, and at most five may fall in the first 200 ms.
TEST(FrameLoop, TimeSpentMinimisedIsNotCaughtUp) {
    GameFolder folder;
    HeadlessRun run("1000 minimise\n11000 restore\n");
    run.main->tickLimit = 40;
    run.main->run();
    const auto& ticks = run.game->ticks;
    ASSERT_EQ(ticks.size(), 40u);
    const auto firstAfter =
        std::find_if(ticks.begin(), ticks.end(), [](uint32_t t) { return t > HeadlessRun::at(1000); });
    ASSERT_NE(firstAfter, ticks.end());
    EXPECT_GE(*firstAfter, HeadlessRun::at(11000)) << "no tick while minimised";
    EXPECT_EQ(std::adjacent_find(firstAfter, ticks.end()), ticks.end()) << "no burst of ticks after restoring";
    const auto inFirst200ms =
        std::count_if(firstAfter, ticks.end(), [](uint32_t t) { return t < HeadlessRun::at(11200); });
    EXPECT_LE(inFirst200ms, 5);
}

// Ticks exactly at 500 or 1500 are allowed; only ticks strictly between deactivate and activate
// are rejected.
TEST(FrameLoop, InactiveWindowStopsTicking) {
    GameFolder folder;
    HeadlessRun run("500 deactivate\n1500 activate\n");
    run.main->tickLimit = 30;
    run.main->run();
    for (uint32_t t : run.game->ticks) {
        EXPECT_FALSE(t > HeadlessRun::at(500) && t < HeadlessRun::at(1500)) << t;
    }
}

// A close at 500 must make run() return 0 and leave no draw or tick after destroyedAt. Music must
// stop before gameEnd in the journal, and the temporary wave and midi files written beforehand
// must be deleted.
TEST(FrameLoop, ClosingTheWindowEndsTheRunCleanly) {
    GameFolder folder;
    folder.write("wave/temp.wav", "x");
    folder.write("midi/temp.mid", "x");
    HeadlessRun run("500 close\n");
    EXPECT_EQ(run.main->run(), 0u);
    const auto& game = *run.game;
    const uint32_t destroyedAt = run.main->destroyedAt;
    ASSERT_GT(destroyedAt, 0u);
    ASSERT_FALSE(game.draws.empty());
    EXPECT_LE(game.draws.back(), destroyedAt) << "no frame is drawn after the close";
    EXPECT_LE(game.ticks.back(), destroyedAt);
    const auto& journal = run.journal;
    const auto stop = std::find(journal.begin(), journal.end(), "music.stop");
    const auto end = std::find(journal.begin(), journal.end(), "gameEnd");
    ASSERT_NE(stop, journal.end());
    ASSERT_NE(end, journal.end());
    EXPECT_LT(stop, end) << "music stops before the game ends";
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "wave/temp.wav"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "midi/temp.mid"));
}

// Repeated mouse-leave events must keep every recorded cursor counter at -1 or 0 and leave the
// cursor shown at the end. The last button event sets the stored position and the left button.
TEST(FrameLoop, CursorCounterNeverDrifts) {
    GameFolder folder;
    HeadlessRun run(
        "100 mouse-move 5 5\n110 mouse-move 6 6\n120 mouse-leave\n130 mouse-leave\n"
        "140 mouse-move 1 2\n145 left-down 3 4\n150 mouse-leave\n160 mouse-leave\n200 close\n");
    run.main->run();
    for (int counter : run.main->cursorCounters) EXPECT_TRUE(counter == -1 || counter == 0) << counter;
    EXPECT_EQ(run.main->window->cursorCounter(), 0) << "shown after leaving the picture";
    EXPECT_EQ(run.main->mouseX, 3);
    EXPECT_EQ(run.main->mouseY, 4);
    EXPECT_EQ(run.main->leftButton, 1);
}

// The journal must begin with exactly this sequence, and later entries are not checked. Folder
// paths are built from the current directory.
TEST(StartUp, BringsUpTheSubsystemsInOrder) {
    GameFolder folder;
    HeadlessRun run;
    run.main->tickLimit = 1;
    run.main->run();
    const std::string base = std::filesystem::current_path().string() + "/";
    const std::vector<std::string> expected = {
        "display.prepare 16",
        "display.window windowed 640x480",
        "display.create",
        "display.beginFrame",
        "display.font 20",
        "display.text 0,0 -Now Loading-",
        "display.font 14",
        "display.text 409,460 DADI-ZAZADUV 1.00 07/06/12 Update",
        "display.present",
        "display.projection",
        "sound.initialise",
        "sound.folder " + base + "wave\\",
        "music.initialise " + base + "midi",
        "input.start",
        "input.readAssignments",
        "display.textureFolder ",
        "display.texture system\\texure\\fill.bmp",
        "input.resetRing",
        "gameStart",
    };
    ASSERT_GE(run.journal.size(), expected.size());
    EXPECT_EQ(std::vector(run.journal.begin(), run.journal.begin() + expected.size()), expected);
}

TEST(StartUp, TheModelFolderPrefixesStartEmpty) {
    GameFolder folder;
    HeadlessRun run;
    run.main->tickLimit = 1;
    // Prefixes are filled in beforehand so that the checks below show run() clearing them.
    model::folderPrefixes() = {"chara\\", "chara\\", "chara\\"};
    run.main->run();
    EXPECT_EQ(model::folderPrefixes().partFile, "");
    EXPECT_EQ(model::folderPrefixes().xFile, "");
    EXPECT_EQ(model::folderPrefixes().animeFile, "");
}

// When the display fails to start, the test expects a single message box, and every journal entry
// must be a display call.
TEST(StartUp, DisplayFailureEndsTheRunBeforeAnythingElseStarts) {
    GameFolder folder;
    HeadlessRun run("", /*displayStarts=*/false);
    run.main->run();
    EXPECT_EQ(run.messageBoxes.str(), "message box: エラー: DirectDrawの初期化に失敗しました。\n");
    for (const std::string& entry : run.journal) {
        EXPECT_TRUE(entry.starts_with("display.")) << entry << " ran after the display failed";
    }
}

// Runs once per setting with the plugin copied into the folder. padReader must be set during ticks
// only when usePad is 1, and in both cases the library must be unloaded once run() returns.
TEST(StartUp, PadPluginIsUsedOnlyWhenTheSettingsAskForIt) {
    for (const uint8_t usePad : {0, 1}) {
        SCOPED_TRACE(usePad ? "usePad 1" : "usePad 0");
        GameFolder folder;
        std::filesystem::copy_file(PAD_PLUGIN_PATH, folder.path() / "input.so");
        HeadlessRun run;
        run.main->usePad = usePad;
        run.main->tickLimit = 1;
        bool readerDuringTicks = false;
        run.game->everyTick = [&] { readerDuringTicks = run.main->padReader != nullptr; };
        run.main->run();
        EXPECT_EQ(readerDuringTicks, usePad == 1);
        EXPECT_FALSE(run.main->padLibrary.loaded()) << "unloaded at shutdown";
    }
}

}  // namespace
