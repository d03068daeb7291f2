/*
 * Runs app::runProcess end to end on a headless backend with recording subsystems, then reads the
 * shared journal, the message-box text and the error string. The cases check that init.dat in the
 * game folder picks the window mode, that the run reads its settings from the game folder and
 * removes wave/temp.wav there, that a second copy stops before doing anything, and that a folder
 * that cannot be entered is reported. Each ProcessRun is used for one run only.
 */
#include "app/process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/headless_backend.h"
#include "platform/single_instance.h"
#include "recording_subsystems.h"
#include "tests/support/game_folder.h"

namespace {

using testing_support::GameFolder;
using testing_support::Journal;

// Members are built in declaration order, so messageBoxes and journal exist before the backend and
// the subsystems that keep references to them. Moving either below its user would hand out a
// reference to an unbuilt stream or vector.
struct ProcessRun {
    ProcessRun()
        : backend(std::make_unique<platform::VirtualClock>(), platform::ScriptedInput{}, messageBoxes),
          subsystems(testing_support::recordingSubsystems(journal, backend)) {}

    // Two ticks are enough for start-up to reach the window and the display. Returns the process's
    // exit code, and fills error when the run fails.
    int run(const std::string& folder) {
        return app::runProcess(backend, subsystems, {folder, /*tickLimit=*/2}, error);
    }
    // Returns the first journal entry starting with "display.window", or an empty string if the
    // display was never given a window.
    std::string windowEntry() const {
        for (const std::string& entry : journal) {
            if (entry.starts_with("display.window")) return entry;
        }
        return {};
    }

    std::ostringstream messageBoxes;
    Journal journal;
    platform::HeadlessBackend backend;
    app::Subsystems subsystems;
    std::string error;
};

// Only a full-screen byte of 1 gives a full-screen window: 2 is windowed, like 0. A file of 2
// bytes falls back to full screen at 640x480, and the half-size byte gives 320x240.
TEST(Process, WindowFollowsTheSettingsFile) {
    const struct {
        const char* name;
        std::string initDat;
        const char* window;
    } cases[] = {
        {"half size", std::string("\x01\x00\x00\x00\x00\x01\x10\x00", 8), "display.window windowed 320x240"},
        {"full-screen flag 2", std::string("\x01\x00\x00\x00\x02\x00\x10\x00", 8), "display.window windowed 640x480"},
        {"full screen", std::string("\x01\x00\x00\x00\x01\x00\x10\x00", 8), "display.window full-screen 640x480"},
        {"short file", std::string("\x01\x00", 2), "display.window full-screen 640x480"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameFolder folder;
        folder.write("init.dat", c.initDat);
        ProcessRun run;
        EXPECT_EQ(run.run(folder.path().string()), 0);
        EXPECT_EQ(run.windowEntry(), c.window);
    }
}

TEST(Process, RunsInTheGameFolderWhereverItIsStartedFrom) {
    GameFolder game;
    game.write("init.dat", std::string("\x01\x00\x00\x00\x00\x01\x20\x00", 8));
    game.write("wave/temp.wav", "x");
    GameFolder elsewhere;  // the working directory the run starts in
    ProcessRun run;
    EXPECT_EQ(run.run(game.path().string()), 0);
    // The 32 comes from init.dat in the game folder, so this entry shows the settings were read
    // there and not from the starting directory.
    EXPECT_EQ(run.journal.front(), "display.prepare 32");
    EXPECT_FALSE(std::filesystem::exists(game.path() / "wave/temp.wav"));
}

// Holding the instance lock under the same window class name makes the run see a copy already
// running. It still exits with 0, but shows only the message box: no subsystem entry, the temp
// file kept, the working directory unchanged.
TEST(Process, SecondCopyIsRefusedAndTouchesNothing) {
    const platform::SingleInstance first(app::kWindowClassName);
    ASSERT_TRUE(first.acquired());
    GameFolder game;
    game.write("wave/temp.wav", "x");
    const auto before = std::filesystem::current_path();
    ProcessRun run;
    EXPECT_EQ(run.run(game.path().string()), 0);
    EXPECT_EQ(run.messageBoxes.str(), "message box: 多重起動エラー: すでにプログラムは起動しています。\n");
    EXPECT_TRUE(run.journal.empty());
    EXPECT_TRUE(std::filesystem::exists(game.path() / "wave/temp.wav"));
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST(Process, MissingGameFolderIsReported) {
    ProcessRun run;
    // A folder that cannot be entered is the one failure here that returns -1.
    EXPECT_EQ(run.run("/nonexistent/game"), -1);
    EXPECT_NE(run.error.find("cannot enter the game folder /nonexistent/game"), std::string::npos) << run.error;
}

}  // namespace
