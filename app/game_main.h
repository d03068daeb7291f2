#pragma once
// GAME_MAIN: the one application object of a run. Its game (the script host in a real run) decides
// what happens at start, in each logic tick, in the scene, over it and at the end; GAME_MAIN offers
// it the engine's own passes of a frame's scene.

#include "app/gx_app_2.h"
#include "engine/game.h"

namespace app {

class GAME_MAIN : public GX_APP_2, private engine::GameShell {
public:
    GAME_MAIN(platform::Backend& backend, Subsystems subsystems);

    void gameStart() override { game_->gameStart(); }
    void logicTick() override { game_->logicTick(); }
    void drawScene() override { game_->drawScene(); }
    void drawOverlay() override { game_->drawOverlay(); }
    void configure() override { game_->configure(); }
    void gameEnd() override { game_->gameEnd(); }

private:
    engine::DisplayDevice& displayDevice() override { return *display; }
    void drawScenePasses() override;

    std::unique_ptr<engine::Game> game_;
};

}  // namespace app
