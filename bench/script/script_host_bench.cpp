// The script host's own costs: calling a scene's callback, a bound function called from a script,
// all fifty functions once, and a scene change (a new machine with the libraries, the API and
// `ext`, loading a small scene and calling its onLoad). The host runs in a game folder under the
// temporary directory, on a shell whose devices only record (nothing is drawn).

#include <benchmark/benchmark.h>

#include <sstream>

#include "input/sampler.h"
#include "platform/headless_backend.h"
#include "script/script_host.h"
#include "tests/app/recording_subsystems.h"
#include "tests/support/game_folder.h"

namespace {

// A shell of recording devices and an input sampler that never samples; the passes of a
// scene are the game's only drawing.
class BenchShell final : public engine::GameShell {
public:
    BenchShell()
        : display_(journal_, backend_, true),
          sound_(journal_),
          music_(journal_),
          input_(backend_.clock(), backend_.keyState(), {}) {}

    engine::DisplayDevice& displayDevice() override { return display_; }
    engine::SoundDevice& soundDevice() override { return sound_; }
    engine::MusicDevice& musicDevice() override { return music_; }
    engine::InputSampler& inputSampler() override { return input_; }
    void setCameraIti(float, float, float) override {}
    void setCameraSiten(float, float, float) override {}
    platform::D3DVECTOR cameraIti() const override { return {}; }
    platform::D3DVECTOR cameraSiten() const override { return {}; }
    Mouse mouse() const override { return {}; }
    bool keyDown(int32_t) override { return false; }
    platform::D3DMATRIX cameraView() const override { return {}; }
    engine::ConversionResults& conversionResults() override { return conversions_; }
    void setTitle(std::string_view) override {}
    void showMessageBox(std::string_view caption, std::string_view text) override {
        boxes_ << caption << ": " << text << "\n";
    }
    bool running() const override { return true; }
    void endGame() override {}
    uint32_t nowMs() override { return backend_.clock().nowMs(); }
    void restartLogicTime() override {}
    uint32_t randomSeed() override { return 1; }
    void drawScenePasses(engine::WorldPasses&) override {}

    std::string boxes() const { return boxes_.str(); }

private:
    std::ostringstream boxes_;
    engine::ConversionResults conversions_;
    platform::HeadlessBackend backend_{std::make_unique<platform::VirtualClock>(), {}, boxes_};
    testing_support::Journal journal_;
    testing_support::RecordingDisplay display_;
    testing_support::RecordingSound sound_;
    testing_support::RecordingMusic music_;
    input::Sampler input_;
};

// A host whose first scene is `scene`, loaded and running.
struct RunningScene {
    explicit RunningScene(const std::string& scene) {
        folder.write("script/init.nut", scene);
        host.gameStart();
        host.logicTick();
    }
    testing_support::GameFolder folder;
    BenchShell shell;
    script::ScriptHost host{shell};
};

constexpr char kCallbacks[] = "function onLoad() {}\nfunction onDraw() {}\nfunction onUnload() {}\n";

// One logic tick of a running scene: the texts emptied, onProc looked up and called.
void BM_OnProcCall(benchmark::State& state) {
    RunningScene scene(std::string("function onProc() {}\n") + kCallbacks);
    for (auto _ : state) scene.host.logicTick();
    if (!scene.shell.boxes().empty()) state.SkipWithError(scene.shell.boxes().c_str());
}
BENCHMARK(BM_OnProcCall);

// A bound function called 1,000 times from a script loop; the time is per call, the loop included.
void BM_BoundCallInALoop(benchmark::State& state, const char* call) {
    RunningScene scene(std::string("function onProc() { for (local i = 0; i < 1000; ++i) ") + call + "; }\n" +
                       kCallbacks);
    for (auto _ : state) scene.host.logicTick();
    state.SetItemsProcessed(state.iterations() * 1000);
    if (!scene.shell.boxes().empty()) state.SkipWithError(scene.shell.boxes().c_str());
}
BENCHMARK_CAPTURE(BM_BoundCallInALoop, getInputUp, "getInputUp()");
BENCHMARK_CAPTURE(BM_BoundCallInALoop, setData, "setData(\"key\", \"value\")");
BENCHMARK_CAPTURE(BM_BoundCallInALoop, drawText, "drawText(\"text\", 10, 20, 14, 255, 255, 255)");

// All fifty functions once in one onProc (the scene's end that setMainLoopEnd asks for is undone).
// loadData and saveData are file operations: `files` false leaves them out (the data store's own
// benchmarks measure them), true calls them on a missing file and an empty name, which fail at the
// file system.
void BM_AllFiftyOnce(benchmark::State& state, bool files) {
    RunningScene scene(
        std::string("function onProc() {\n"
                    "    setNextFilePath(\"script\\\\init.nut\"); setMainLoopEnd(); setTitle(\"t\");\n"
                    "    setCameraIti(1.0, 2.0, 3.0); setCameraSiten(0.0, 0.0, 0.0);\n"
                    "    getMouseX(); getMouseY(); getMouseLButton(); getMouseRButton();\n"
                    "    getInputUp(); getInputDown(); getInputLeft(); getInputRight(); getInputButton(0);\n"
                    "    loadWave(\"a.wav\"); unloadWave(0); playWave(0); stopWave(0);\n"
                    "    loadMidi(\"a.mid\"); unloadMidi(); playMidi(0); stopMidi(); setMidiValume(100);\n"
                    "    loadTexture(200, \"t.bmp\");\n"
                    "    drawTextureFirst(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1.0, 1.0, 1.0, 1.0, 0.5, 0.5);\n"
                    "    drawTextureLast(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1.0, 1.0, 1.0, 1.0, 0.5, 0.5);\n"
                    "    unloadTexture(0);\n"
                    "    convert3Dto2D(1.0, 2.0, 3.0); get3Dto2DX(); get3Dto2DY(); convert2Dto3D(1, 2, 3.0);\n"
                    "    get2Dto3DX(); get2Dto3DY(); get2Dto3DZ(); findNearMousePos();\n"
                    "    getFindResultX(); getFindResultY(); getFindResultZ(); getFindResultDis();\n"
                    "    loadField(\"f.x\"); unloadField(); drawField();\n"
                    "    setData(\"k\", \"v\"); getData(\"k\"); clearData(); getLoadData();\n") +
        (files ? "    loadData(\"missing.dat\"); saveData(\"\");\n" : "") +
        std::string("    drawText(\"t\", 1, 2, 14, 255, 255, 255); setDebugMsg(\"d\");\n"
                    "}\n") +
        kCallbacks);
    for (auto _ : state) {
        scene.host.logicTick();
        scene.host.sceneEndFlag = 0;
        scene.host.sceneState = script::ScriptHost::kRun;
    }
    if (!scene.shell.boxes().empty()) state.SkipWithError(scene.shell.boxes().c_str());
}
BENCHMARK_CAPTURE(BM_AllFiftyOnce, withoutFiles, false);
BENCHMARK_CAPTURE(BM_AllFiftyOnce, withFiles, true);

// A scene change: the old scene's onUnload and machine go, a new machine starts with the libraries,
// the API and `ext`, and the (small) scene file is loaded and its onLoad called.
void BM_SceneChange(benchmark::State& state) {
    RunningScene scene(
        "function onProc() { setNextFilePath(\"script\\\\init.nut\"); setMainLoopEnd(); }\n"
        "function onLoad() {}\nfunction onDraw() {}\nfunction onUnload() {}\n");
    for (auto _ : state) {
        scene.host.logicTick();  // run: the scene ends itself
        scene.host.logicTick();  // unload
        scene.host.logicTick();  // load
    }
    if (!scene.shell.boxes().empty()) state.SkipWithError(scene.shell.boxes().c_str());
}
BENCHMARK(BM_SceneChange);

}  // namespace
