// Games run as `playhost --headless --virtual-clock --input FILE` runs them: the real shell, the
// sampler and the script host, with key, pad and mouse events from scripted input. A scene prints
// what its scripts read in every tick.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game_main.h"
#include "app/runtime_subsystems.h"
#include "platform/headless_backend.h"
#include "tests/support/game_folder.h"

namespace {

constexpr char kPrintingScene[] = R"(
tick <- 0;
function bit(value) { return value ? "1" : "0"; }
function onLoad() {}
function onProc() {
    tick++;
    local line = tick + " " + bit(getInputUp()) + bit(getInputDown()) + bit(getInputLeft()) + bit(getInputRight());
    line += " " + bit(getInputButton(0)) + bit(getInputButton(1)) + bit(getInputButton(2)) + bit(getInputButton(3));
    line += bit(getInputButton(4)) + " " + bit(getInputButton(5)) + bit(getInputButton(-1));
    line += " " + getMouseX() + "," + getMouseY() + " " + bit(getMouseLButton()) + bit(getMouseRButton());
    print(line);
}
function onDraw() {}
function onUnload() { print("onUnload"); }
)";

struct GameRun {
    std::string log;
    std::string boxes;
    uint32_t ticks = 0;
};

// With `usePad` (as init.dat gives it), the built-in reader on the headless backend's scripted pad.
GameRun runGame(const std::string& inputText, uint32_t tickLimit, bool usePad = true) {
    std::string error;
    const std::optional<platform::ScriptedInput> input = platform::parseScriptedInput(inputText, error);
    EXPECT_TRUE(input) << error;
    std::ostringstream boxes;
    GameRun run;
    {
        platform::HeadlessBackend backend(std::make_unique<platform::VirtualClock>(), *input, boxes);
        app::GAME_MAIN main(backend, app::runtimeSubsystems(backend));
        main.title = "test";
        main.className = "test";
        main.tickLimit = tickLimit;
        main.usePad = usePad;
        main.run();
        run.ticks = main.ticksRun;
    }
    run.boxes = boxes.str();
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        if (entry.path().extension() != ".log") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        run.log = text.str();
        std::filesystem::remove(entry.path());
    }
    return run;
}

struct HeadlessGame : testing::Test {
    HeadlessGame() { folder.write("script/init.nut", kPrintingScene); }
    testing_support::GameFolder folder;
};

// Lines: onProc's count, up down left right, buttons 0 to 4, buttons 5 and -1, mouse x,y, left and
// right. Samples come every 100 ms and ticks every 50, so each sample serves two ticks; a key is down
// from the first sample after its press to the first sample after its release.
TEST_F(HeadlessGame, ScriptsReadKeysPadAndMouseTickByTick) {
    const char* input =
        "100 key-down z\n"
        "120 key-down up\n"
        "260 pad-down 1\n"
        "260 pad-axes -1 1\n"
        "330 key-up z\n"
        "330 key-up up\n"
        "380 key-down right\n"
        "430 mouse-move 10 20\n"
        "450 left-down 10 20\n"
        "480 pad-up 1\n"
        "480 pad-axes 0 0\n"
        "520 key-down c\n"
        "521 key-up c\n"
        "600 key-up right\n"
        "600 left-up 11 21\n";
    const GameRun first = runGame(input, 16);
    EXPECT_EQ(first.boxes, "");
    EXPECT_EQ(first.log,
              "1 0000 00000 00 0,0 00\r\n"     // the first tick loads the scene; the ring is empty
              "2 0000 00000 00 0,0 00\r\n"     // the sample of 100 ms, taken before the key-down
              "3 0000 00000 00 0,0 00\r\n"     //
              "4 1000 10000 00 0,0 00\r\n"     // 200 ms: Z and up
              "5 1000 10000 00 0,0 00\r\n"     //
              "6 1110 11000 00 0,0 00\r\n"     // 300 ms: the pad adds down, left and button 1
              "7 1110 11000 00 0,0 00\r\n"     //
              "8 0111 01000 00 10,20 00\r\n"   // 400 ms: Z and up released, right held; the
              "9 0111 01000 00 10,20 10\r\n"   // mouse arrives with its message, not a sample
              "10 0001 00000 00 10,20 10\r\n"  // 500 ms: the pad released
              "11 0001 00000 00 10,20 10\r\n"  //
              "12 0001 00100 00 11,21 00\r\n"  // 600 ms: the tap of C, in one sample; the right
              "13 0001 00100 00 11,21 00\r\n"  // arrow is released just after this sample
              "14 0000 00000 00 11,21 00\r\n"  // 700 ms
              "15 0000 00000 00 11,21 00\r\n");
    EXPECT_EQ(runGame(input, 16).log, first.log) << "a second run repeats the first sample for sample";
}

TEST_F(HeadlessGame, EscapeEndsTheGameAfterTheTickWithoutOnUnload) {
    const GameRun run = runGame("200 key-down escape\n210 key-up escape\n", 100);
    EXPECT_LT(run.ticks, 10u);
    EXPECT_EQ(run.log.find("onUnload"), std::string::npos) << run.log;
    EXPECT_EQ(run.boxes, "");
}

TEST_F(HeadlessGame, F1ShowsTwoEmptyBoxesAroundAGarbageCollection) {
    const GameRun run = runGame("200 key-down f1\n200 key-up f1\n", 12);
    EXPECT_EQ(run.boxes, "message box: : \nmessage box: : \n");
    EXPECT_EQ(run.ticks, 12u) << "the game goes on";
}

TEST_F(HeadlessGame, WithoutAPadInTheSettingsThePadIsNotRead) {
    const GameRun run = runGame("0 pad-down 0\n0 pad-axes 1 1\n", 5, false);
    EXPECT_EQ(run.log,
              "1 0000 00000 00 0,0 00\r\n"
              "2 0000 00000 00 0,0 00\r\n"
              "3 0000 00000 00 0,0 00\r\n"
              "4 0000 00000 00 0,0 00\r\n");
}

}  // namespace
