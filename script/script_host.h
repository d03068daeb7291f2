#pragma once
// ScriptHost: the game of a real run. A game is a chain of scenes, each one script file run in a
// fresh Squirrel machine: the host loads a scene and calls its onLoad, then onProc in every logic
// tick and onDraw in every drawn frame, and onUnload in the tick after the scene ended itself
// (setMainLoopEnd). The next scene is the file the scene named (setNextFilePath); a scene that names
// none ends the game. The first scene is "script\init.nut".
//
// A failed load, onLoad, onProc or onDraw shows a message box captioned with the callback's name
// and ends the game; a failed onUnload shows its box and the game goes on. Escape ends the game
// after the tick, without onUnload; F1 pauses it on two empty boxes around a garbage collection. Everything the scripts
// print and every error report goes to the run's log. The data store and the texts on the screen
// outlive the scenes; the polygon objects are cleared at every scene load and at the end. The field
// stays loaded from scene to scene until a script unloads or replaces it.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/game.h"
#include "field/field_data.h"
#include "model/object_manager.h"
#include "render3d/gx_d3d.h"
#include "script/data_store.h"
#include "script/game_log.h"
#include "script/text_overlay.h"
#include "squirrel/squirrel.h"

namespace script {

class ScriptHost final : public engine::Game {
public:
    // Where the host finds the run's display with its 3D device, which the polygon objects load their
    // textures into and draw through: asked once at game start, while the display exists (the host
    // lets go of it at game end, before the shell destroys it). Empty, or null from it: the objects
    // load without textures and nothing draws them.
    using Find3DDisplay = std::function<render3d::GX_D3D*()>;

    explicit ScriptHost(engine::GameShell& shell, Find3DDisplay find3DDisplay = {});
    ~ScriptHost() override;

    void gameStart() override;
    void logicTick() override;
    void drawScene() override;
    void drawOverlay() override;
    void gameEnd() override;

    // Script functions: the scene to load after this one (at most 256 bytes are kept), and the end
    // of this scene.
    void setNextFilePath(std::string_view path);
    void setMainLoopEnd() { sceneEndFlag = 1; }

    engine::GameShell& shell() { return shell_; }
    DataStore& dataStore() { return dataStore_; }
    TextOverlay& textOverlay() { return textOverlay_; }
    model::ObjectManager& objects() { return objects_; }
    field::FieldData& field() { return field_; }
    // The display the field loads its textures into and draws through; null without one.
    render3d::GX_D3D* display3D() { return display3D_; }
    const GameLog& log() const { return log_; }
    // Limits the steps of every scene's scripts (a fuzzer's budget); -1, the default, for none.
    void limitSteps(int64_t steps) { stepLimit_ = steps; }

    enum SceneState : int32_t { kLoad = 0, kRun = 1, kUnload = 2 };
    int32_t sceneState = kLoad;
    std::array<char, 257> nextScenePath{};
    uint8_t sceneEndFlag = 0;
    std::array<char, 10> scriptExtension{};

private:
    void loadScene();
    void runScene();
    void unloadScene();
    // A new machine with the libraries, the error reports going to the log, the script API and the
    // global `ext`.
    void startMachine();
    void shutDownMachine();
    // Calls the scene's global function `name`; false when it is missing or fails.
    bool callback(const char* name);
    void showFailure(std::string_view caption, std::string_view text) { shell_.showMessageBox(caption, text); }

    engine::GameShell& shell_;
    Find3DDisplay find3DDisplay_;
    std::unique_ptr<squirrel::VirtualMachine> machine_;
    // The compiled top-level function of the current scene, alive while the scene runs.
    squirrel::LoadedScript sceneScript_;
    GameLog log_;
    DataStore dataStore_;
    TextOverlay textOverlay_;
    model::ObjectManager objects_;
    render3d::GX_D3D* display3D_ = nullptr;
    // Stays loaded across scenes; what it holds goes with the host, its textures with the display.
    field::FieldData field_;
    uint32_t drawSceneStart_ = 0;
    int64_t stepLimit_ = -1;
};

}  // namespace script
