// Scenes as a game runs them: the chain from one scene file to the next, what survives a scene
// change, and what each kind of script failure shows and whether the game ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "scene_run.h"
#include "tests/support/golden_image.h"

namespace {

using testing_support::GameFolder;
using testing_support::SceneRun;

constexpr uint32_t kTicks = 20;

// Lines the log holds, each as printed and ended with CR LF.
std::string logLines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}

TEST(Scenes, ChainRunsEachSceneThroughItsCallbacksAndKeepsOnlyTheStore) {
    GameFolder folder;
    folder.write("script/init.nut",
                 "::marker <- 1;\n"
                 "function onLoad() { print(\"init load \" + ext); }\n"
                 "function onProc() { print(\"init proc\"); setData(\"kept\", \"yes\");\n"
                 "    setNextFilePath(\"script\\\\second.nut\"); setMainLoopEnd(); }\n"
                 "function onDraw() {}\n"
                 "function onUnload() { print(\"init unload\"); }\n");
    folder.write("script/second.nut",
                 "print(\"second top \" + (\"marker\" in getroottable()) + \" \" + ext + \" \" + getData(\"kept\"));\n"
                 "function onLoad() { print(\"second load\"); }\n"
                 "function onProc() { print(\"second proc\"); setMainLoopEnd(); }\n"
                 "function onDraw() {}\n"
                 "function onUnload() { print(\"second unload\"); }\n");
    SceneRun run(kTicks);
    EXPECT_EQ(run.boxes, "");
    EXPECT_EQ(run.logFiles, 1);
    // Tick 1 loads init, tick 2 runs it, tick 3 unloads it, tick 4 loads second, tick 5 runs it,
    // tick 6 unloads it and, with no next scene, ends the game.
    EXPECT_EQ(run.log, logLines({"init load .nut", "init proc", "init unload", "second top false .nut yes",
                                 "second load", "second proc", "second unload"}));
    EXPECT_EQ(run.ticksRun, 6u);
}

TEST(Scenes, NextPathAloneChangesNothingUntilTheSceneEnds) {
    GameFolder folder;
    folder.write(
        "script/init.nut",
        "::n <- 0;\n"
        "function onLoad() {}\n"
        "function onProc() { setNextFilePath(\"script\\\\other.nut\"); if (++::n == 3) print(\"still here\"); }\n"
        "function onDraw() {}\n"
        "function onUnload() {}\n");
    SceneRun run(5);
    EXPECT_EQ(run.boxes, "");
    EXPECT_EQ(run.log, logLines({"still here"}));
    EXPECT_FALSE(run.endedByItself(5));
}

TEST(Scenes, FilesAreFoundWhateverTheirLetterCase) {
    GameFolder folder;
    folder.write("Script/Init.NUT",
                 "dofile(\"script\\\\common.nut\");\n"
                 "function onLoad() { print(common()); setMainLoopEnd(); }\n"
                 "function onProc() {}\nfunction onDraw() {}\nfunction onUnload() {}\n");
    folder.write("Script/COMMON.nut", "function common() { return \"found\"; }\n");
    SceneRun run(kTicks);
    EXPECT_EQ(run.boxes, "");
    EXPECT_EQ(run.log, logLines({"found"}));
}

// On the virtual clock the scripts' random numbers are seeded from the clock, so a run repeats.
TEST(Scenes, RandomNumbersRepeatOnTheVirtualClock) {
    std::string logs[2];
    for (std::string& log : logs) {
        GameFolder folder;
        folder.write("script/init.nut",
                     "function onLoad() { print(rand() + \" \" + rand()); setMainLoopEnd(); }\n"
                     "function onProc() {}\nfunction onDraw() {}\nfunction onUnload() {}\n");
        log = SceneRun(kTicks).log;
    }
    EXPECT_FALSE(logs[0].empty());
    EXPECT_EQ(logs[0], logs[1]);
}

// A print goes to the log whole, however long it is.
TEST(Scenes, LongPrintsReachTheLogWhole) {
    GameFolder folder;
    folder.write("script/init.nut",
                 "function onLoad() { local s = \"0123456789abcdef\"; for (local i = 0; i < 17; ++i) s += s;\n"
                 "    print(s); print(\"after\"); setMainLoopEnd(); }\n"
                 "function onProc() {}\nfunction onDraw() {}\nfunction onUnload() {}\n");
    SceneRun run(kTicks);
    ASSERT_EQ(run.log.size(), (16u << 17) + 2 + 7);
    EXPECT_EQ(run.log.substr(run.log.size() - 9), "\r\nafter\r\n");
}

// What a scene puts on the screen: screen pictures of its texture slots (one under the texts, one
// turned and half transparent over them), texts in their sizes and colours, the debug lines and the
// frame-rate line, as the last frame of the run shows them.
TEST(Scenes, PicturesAndTextsMatchGolden) {
    GameFolder folder;
    for (const char* texture : {"quadrants.bmp", "leaf.bmp", "leaf_a.bmp"}) {
        std::ifstream file(std::filesystem::path(TEXTURES_FOLDER) / texture, std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        folder.write(std::string("tex/") + texture, bytes.str());
    }
    folder.write(
        "script/init.nut",
        "function onLoad() {\n"
        "    print(loadTexture(0, \"tex\\\\quadrants.bmp\") + \" \" + loadTexture(1, \"TEX\\\\Leaf.bmp\") + \" \" +\n"
        "          loadTexture(2, \"tex\\\\missing.bmp\") + \" \" + loadTexture(100, \"tex\\\\leaf.bmp\"));\n"
        "}\n"
        "function onProc() {\n"
        "    drawText(\"scene texts\", 20, 200, 24, 255, 255, 0);\n"
        "    drawText(\"small and red, r 300\", 20, 240, 12, 300, 0, 0);\n"
        "    setDebugMsg(\"debug one\"); setDebugMsg(\"debug two\");\n"
        "}\n"
        "function onDraw() {\n"
        "    drawTextureFirst(0, 320, 240, 400, 300, 0, 0, 0, 4, 4, 1.0, 1.0, 1.0, 1.0, 0.5, 0.5);\n"
        "    drawTextureLast(1, 480, 120, 128, 128, 30, 0, 0, 4, 4, 1.0, 1.0, 1.0, 0.5, 0.5, 0.5);\n"
        "}\n"
        "function onUnload() {}\n");
    SceneRun run(3);
    EXPECT_EQ(run.boxes, "");
    EXPECT_EQ(run.log, logLines({"true true false false"}));
    ASSERT_TRUE(run.lastFrame);
    testing_support::expectMatchesGolden(*run.lastFrame, std::filesystem::path(GOLDEN_FOLDER) / "scene_frame.png", 2);
}

// A thousand scene changes leave nothing behind: the sanitizer build's leak check runs at the end
// of this test program.
TEST(Scenes, AThousandSceneChanges) {
    GameFolder folder;
    folder.write("script/init.nut",
                 "class Keep { data = null; constructor() { data = array(100, \"x\"); } }\n"
                 "::kept <- [Keep(), Keep()]; ::kept.append(::kept);\n"
                 "function onLoad() { print(\"load\"); }\n"
                 "function onProc() { setNextFilePath(\"script\\\\init.nut\"); setMainLoopEnd(); }\n"
                 "function onDraw() {}\nfunction onUnload() {}\n");
    SceneRun run(3000);  // load, run and unload: three ticks a scene
    EXPECT_EQ(run.boxes, "");
    std::string loads;
    for (int i = 0; i < 1000; ++i) loads += "load\r\n";
    EXPECT_EQ(run.log, loads);
}

struct FailureCase {
    const char* name;
    const char* initNut;      // nullptr: no script\init.nut at all
    const char* box;          // the one message box the run shows
    bool gameEnds;            // within the run's ticks, by itself
    const char* logContains;  // a piece of the log, or nullptr for no log at all
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class SceneFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SceneFailures, ShowTheirBoxAndEndTheGameUnlessInOnUnload) {
    const FailureCase& c = GetParam();
    GameFolder folder;
    if (c.initNut) folder.write("script/init.nut", c.initNut);
    folder.write("script/next.nut",
                 "function onLoad() { print(\"next loaded\"); }\n"
                 "function onProc() {}\nfunction onDraw() {}\nfunction onUnload() {}\n");
    SceneRun run(kTicks);
    EXPECT_EQ(run.boxes, std::string("message box: ") + c.box + "\n");
    EXPECT_EQ(run.endedByItself(kTicks), c.gameEnds);
    if (c.logContains) {
        EXPECT_NE(run.log.find(c.logContains), std::string::npos) << run.log;
    } else {
        EXPECT_EQ(run.logFiles, 0);
    }
}

constexpr char kCallbacks[] = "function onProc() {}\nfunction onDraw() {}\nfunction onUnload() {}\n";

INSTANTIATE_TEST_SUITE_P(
    Scenes, SceneFailures,
    ::testing::Values(FailureCase{"no_init_nut", nullptr, "onLoad: cannot open the file", true, nullptr},
                      FailureCase{"syntax_error", "function onLoad( {}\n", "onLoad: expected 'IDENTIFIER'", true,
                                  "script\\init.nut line = (1) column = ("},
                      FailureCase{"top_level_error", "function f() { throw \"broken\"; }\nf();\n", "onLoad: broken",
                                  true, "\nCALLSTACK\n\r\n*FUNCTION [f()] script\\init.nut line [1]\n\r\n"},
                      FailureCase{"top_level_throws_a_number", "throw 42;\n", "onLoad: unknown error", true,
                                  "\nAN ERROR HAS OCCURED [unknown]\n\r\n"},
                      FailureCase{"no_onLoad", kCallbacks, "onLoad: SquirrelFunction<> call failed", true, nullptr},
                      FailureCase{
                          "error_in_onLoad", "function onLoad() { local t = {}; t.missing; }\nfunction onProc() {}\n",
                          "onLoad: SquirrelFunction<> call failed", true, "[the index 'missing' does not exist]"},
                      FailureCase{"no_onProc", "function onLoad() {}\nfunction onDraw() {}\n",
                                  "onProc: SquirrelFunction<> call failed", true, nullptr},
                      FailureCase{"no_onDraw", "function onLoad() {}\nfunction onProc() {}\n",
                                  "onDraw: SquirrelFunction<> call failed", true, nullptr},
                      FailureCase{"wrong_argument_in_onProc",
                                  "function onLoad() {}\nfunction onProc() { playWave(1.0); }\nfunction onDraw() {}\n",
                                  "onProc: SquirrelFunction<> call failed", true, "[Incorrect function argument]"},
                      FailureCase{"error_in_onUnload_then_the_next_scene_loads",
                                  "function onLoad() {}\n"
                                  "function onProc() { setNextFilePath(\"script\\\\next.nut\"); setMainLoopEnd(); }\n"
                                  "function onDraw() {}\nfunction onUnload() { throw \"no\"; }\n",
                                  "onUnload: SquirrelFunction<> call failed", false, "next loaded\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
