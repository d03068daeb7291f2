#pragma once
// GAME_MAIN: the one application object of a run. It makes the run's game (the script host in a
// real run), which decides what happens at start, in each logic tick, in the scene, over it and at
// the end, and offers it the shell: the subsystems, the camera, the mouse and the keyboard, the
// window, the run's time and the engine's own passes of a frame's scene.

#include "app/gx_app_2.h"
#include "engine/game.h"

namespace app {

class GAME_MAIN : public GX_APP_2, public engine::GameShell {
public:
    GAME_MAIN(platform::Backend& backend, Subsystems subsystems);

    engine::DisplayDevice& displayDevice() override { return *display; }
    engine::SoundDevice& soundDevice() override { return *sound; }
    engine::MusicDevice& musicDevice() override { return *music; }
    engine::InputSampler& inputSampler() override { return *input; }
    void setCameraIti(float x, float y, float z) override { cameraPosition = {x, y, z}; }
    void setCameraSiten(float x, float y, float z) override { cameraTarget = {x, y, z}; }
    platform::D3DVECTOR cameraIti() const override { return cameraPosition; }
    platform::D3DVECTOR cameraSiten() const override { return cameraTarget; }
    Mouse mouse() const override { return {mouseX, mouseY, leftButton != 0, rightButton != 0}; }
    bool keyDown(int32_t virtualKey) override { return gameKeys_.keyDown(virtualKey); }
    platform::D3DMATRIX cameraView() const override { return viewMatrix; }
    engine::ConversionResults& conversionResults() override { return conversions; }
    void setTitle(std::string_view title) override { window->setTitle(title); }
    void showMessageBox(std::string_view caption, std::string_view text) override;
    bool running() const override { return GX_APP::running != 0; }
    void endGame() override { GX_APP::running = 0; }
    uint32_t nowMs() override { return backend.clock().nowMs(); }
    void restartLogicTime() override { logicDuration = nowMs(); }
    uint32_t randomSeed() override { return backend.clock().randomSeed(); }
    void drawScenePasses(engine::WorldPasses& world) override;

    // screenPoint, worldPoint and findResult of the scripts' conversions and picking.
    engine::ConversionResults conversions;

private:
    platform::KeyReader gameKeys_;
};

}  // namespace app
