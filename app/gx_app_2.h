#pragma once
// GX_APP_2: start-up, the fixed-tick frame loop with its pacing, the mouse, the input lock and
// shutdown. Game logic runs in ticks of 50 ms of active time, caught up after slow frames; a drawn
// frame lasts at least 30 ms. What happens at start, in each tick, in the scene, over it, at
// configuration and at the end is the game's (engine/game.h), which GAME_MAIN makes.

#include <array>
#include <mutex>
#include <string>
#include <thread>

#include "app/gx_app.h"
#include "app/screenshot_plan.h"
#include "app/subsystems.h"
#include "engine/pad_state.h"
#include "platform/shared_library.h"
#include "render3d/math/matrices.h"

namespace app {

constexpr uint32_t kTickMs = 50;
constexpr uint32_t kMinimumFrameMs = 30;

class GX_APP_2 : public GX_APP {
public:
    void initMembers() override;
    void startUp() override;
    bool mainLoop() override;
    void shutDown() override;
    bool onMessage(const platform::Message& message) override;

    std::array<char, 60> banner{};
    std::unique_ptr<engine::DisplayDevice> display;
    std::unique_ptr<engine::SoundDevice> sound;
    std::unique_ptr<engine::MusicDevice> music;
    platform::SharedLibrary padLibrary;
    engine::PadReader padReader = nullptr;
    std::string baseFolder;  // the game folder, ending in '/'
    uint8_t diagnosticsFlag = 0;
    uint8_t colourDepth = 16;
    uint8_t usePad = 0;
    uint8_t vsyncFlag = 0;
    // The last view matrix built from the camera. Until a script separates the camera's position
    // from its target the look-at fails, and the device's own default view, the identity, stays.
    platform::D3DMATRIX viewMatrix = render3d::identityMatrix();
    platform::D3DVECTOR cameraPosition{};
    platform::D3DVECTOR cameraTarget{};
    uint32_t drawStart = 0;
    uint32_t timeBank = 0;
    uint32_t logicDuration = 0;
    int32_t mouseX = 0, mouseY = 0;
    uint8_t leftButton = 0, rightButton = 0;
    uint8_t cursorShown = 0;
    std::unique_ptr<engine::InputSampler> input;
    std::thread samplingThread;
    uint32_t tickTime = 0;
    std::mutex inputLock;
    int32_t fillTexture = -1;

    // Ends the run once the frame in which this many logic ticks have run is drawn; 0 = never.
    uint32_t tickLimit = 0;
    uint32_t ticksRun = 0;
    // Frames to save as PNG, by the tick after which they were presented.
    ScreenshotPlan screenshots;
    // Made last and gone first: the game may use everything above.
    std::unique_ptr<engine::Game> game;

protected:
    GX_APP_2(platform::Backend& backend, Subsystems subsystems);

private:
    void frameStep();
    void runLogicTicks();
    void drawFrame();
    uint32_t now() { return backend.clock().nowMs(); }

    Subsystems subsystems_;
    std::atomic<bool> samplingDone_{false};
};

}  // namespace app
