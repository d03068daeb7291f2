#pragma once
// GAME_MAIN: the one application object of a run. It makes the run's game (the script host in a
// real run), which decides what happens at start, in each logic tick, in the scene, over it and at
// the end, and offers it the engine's own passes of a frame's scene.

#include "app/gx_app_2.h"
#include "engine/game.h"

namespace app {

class GAME_MAIN : public GX_APP_2, private engine::GameShell {
public:
    GAME_MAIN(platform::Backend& backend, Subsystems subsystems);

private:
    engine::DisplayDevice& displayDevice() override { return *display; }
    void drawScenePasses() override;
};

}  // namespace app
