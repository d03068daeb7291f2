/*
 * Runs the scene chain through the engine's Game callbacks. gameStart seeds the random numbers,
 * attaches the 3D display and queues the first scene. Each logicTick then performs one step of the
 * load, run and unload state machine, while drawScene and drawOverlay paint between ticks.
 * loadScene builds a fresh machine with startMachine before running the scene file; unloadScene
 * destroys that machine only when another scene follows, and otherwise gameEnd does. Scripts steer
 * the chain through nextScenePath and sceneEndFlag, which their callbacks write and the state
 * machine reads afterwards.
 */
#include "script/script_host.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "platform/game_files.h"
#include "platform/virtual_keys.h"
#include "script/script_api.h"
#include "squirrel/libs/aux_library.h"
#include "squirrel/libs/standard_libraries.h"

namespace script {

namespace {

constexpr char kFirstScene[] = "script\\init.nut";
constexpr char kExtension[] = ".nut";
constexpr char kCallFailed[] = "SquirrelFunction<> call failed";
constexpr int32_t kInitialStack = 1024;

template <size_t N>
void copyText(std::array<char, N>& to, std::string_view text) {
    // Keeps at most N - 1 bytes so the array always ends in a zero: a 300-byte path stored in
    // nextScenePath (257 bytes) keeps its first 256.
    const size_t length = std::min(text.size(), N - 1);
    std::memcpy(to.data(), text.data(), length);
    to[length] = '\0';
}

}  // namespace

ScriptHost::ScriptHost(engine::GameShell& shell, Find3DDisplay find3DDisplay)
    : shell_(shell),
      find3DDisplay_(std::move(find3DDisplay)),
      objects_([&shell](std::string_view text, std::string_view caption) {
          shell.displayDevice().showError(text, caption);
      }) {}

ScriptHost::~ScriptHost() = default;

void ScriptHost::setNextFilePath(std::string_view path) {
    copyText(nextScenePath, path);
}

void ScriptHost::gameStart() {
    std::srand(shell_.randomSeed());
    // The finder is asked only here; an empty function or a null answer leaves display3D_ null,
    // and the objects then get no display attached.
    display3D_ = find3DDisplay_ ? find3DDisplay_() : nullptr;
    if (display3D_ != nullptr) objects_.attachDisplay(*display3D_);
    sceneState = kLoad;
    copyText(nextScenePath, kFirstScene);
    objects_.loadBoardModel();
    copyText(scriptExtension, kExtension);
    textOverlay_.reset(shell_.nowMs());
    // 1/√2 ≈ 0.7071 in both y and z makes a unit vector, since 0.5 + 0.5 = 1.
    const float halfRoot2 = 1.0f / std::sqrt(2.0f);
    shell_.displayDevice().setLightVector({0.0f, halfRoot2, halfRoot2});
    log_.start(std::time(nullptr));
    engine::DisplayDevice& display = shell_.displayDevice();
    display.setAlphaFlag(true);
    if (display.hasDevice3D()) display.applyAlphaState();
}

void ScriptHost::logicTick() {
    textOverlay_.tickStart();
    // One state is handled per tick and a change takes effect on the next one, so onUnload runs in
    // the tick after setMainLoopEnd and the next scene loads one tick after that.
    switch (sceneState) {
        case kLoad:
            loadScene();
            break;
        case kRun:
            runScene();
            break;
        case kUnload:
            unloadScene();
            break;
    }
}

void ScriptHost::loadScene() {
    objects_.clearObjects();
    shell_.displayDevice().clearTextureSlots();
    startMachine();
    const std::string path(nextScenePath.data());
    sceneScript_ = machine_->loadScriptFile(path);
    // A missing file, a compile error or a failing top-level run all report the machine's last
    // error; either way the state still becomes kRun below.
    if (!sceneScript_ || !machine_->run(sceneScript_)) {
        showFailure("onLoad", machine_->lastError());
        shell_.endGame();
    } else if (!callback("onLoad")) {
        showFailure("onLoad", kCallFailed);
        shell_.endGame();
    }
    nextScenePath[0] = '\0';
    sceneEndFlag = 0;
    sceneState = kRun;
    shell_.restartLogicTime();  // the time spent loading is not caught up
}

void ScriptHost::runScene() {
    if (!callback("onProc")) {
        showFailure("onProc", kCallFailed);
        shell_.endGame();
        return;
    }
    // Escape ends the game at any moment, without the scene's onUnload.
    if (shell_.keyDown(platform::kVkEscape)) shell_.endGame();
    // Checked after onProc, so a scene that ends itself still finishes this tick's onProc.
    if (sceneEndFlag) sceneState = kUnload;
    // F1, a debugging aid: the game pauses on an empty box before and after a garbage collection.
    if (shell_.keyDown(platform::kVkF1)) {
        shell_.displayDevice().showError("", "");
        machine_->collectGarbage();
        shell_.displayDevice().showError("", "");
    }
}

void ScriptHost::unloadScene() {
    const bool unloaded = callback("onUnload");
    sceneScript_.reset();
    if (!unloaded) showFailure("onUnload", kCallFailed);  // the game goes on
    if (!shell_.running()) return;
    if (nextScenePath[0] == '\0') {
        shell_.endGame();
        return;
    }
    sceneState = kLoad;
    // Garbage is collected before the machine is destroyed; the next tick's loadScene creates its
    // replacement.
    machine_->collectGarbage();
    shutDownMachine();
}

void ScriptHost::drawScene() {
    if (!shell_.running()) return;
    drawSceneStart_ = shell_.nowMs();
    // onDraw is called only in kRun, so frames drawn while a scene loads or unloads still get the
    // shell's passes and the frame-rate line.
    if (sceneState == kRun && !callback("onDraw")) {
        showFailure("onDraw", kCallFailed);
        shell_.endGame();
        return;
    }
    shell_.drawScenePasses(objects_);
    textOverlay_.drawFpsLine(shell_.displayDevice(), shell_.nowMs(), drawSceneStart_);
}

void ScriptHost::drawOverlay() {
    if (shell_.running()) textOverlay_.drawOverlay(shell_.displayDevice());
}

void ScriptHost::gameEnd() {
    shutDownMachine();
    objects_.clearObjects();
    shell_.displayDevice().clearTextureSlots();
    // The shell destroys the display after this; what the objects still hold (the board model)
    // must not be given back into its texture table then.
    objects_.detachDisplay();
    // Likewise the field, which stays loaded until the host goes: its textures are not given back.
    display3D_ = nullptr;
    field_.device = nullptr;
}

void ScriptHost::startMachine() {
    machine_ = std::make_unique<squirrel::VirtualMachine>(kInitialStack);
    machine_->setFileOpener(platform::openGameFile);
    machine_->limitSteps(stepLimit_);
    squirrel::libs::registerGameLibraries(*machine_);
    squirrel::libs::setErrorHandlers(*machine_);
    machine_->setPrintFunction([this](std::string_view text) { log_.logPrint(text); });
    registerScriptApi(*machine_, *this);
    // With the default extension this runs ext <- ".nut"; in the new machine; sceneScript_ holds
    // this snippet until loadScene replaces it with the scene file.
    const std::string ext = "ext <- \"" + std::string(scriptExtension.data()) + "\";";
    sceneScript_ = machine_->loadScript(ext, "console_buffer");
    machine_->run(sceneScript_);
}

void ScriptHost::shutDownMachine() {
    sceneScript_.reset();
    machine_.reset();
}

bool ScriptHost::callback(const char* name) {
    return machine_->callGlobal(name);
}

}  // namespace script
