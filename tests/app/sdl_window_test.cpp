#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/empty_subsystems.h"
#include "app/gx_app_2.h"
#include "tests/support/game_folder.h"
#include "platform/sdl_backend.h"

namespace {

// Closes its window through the desktop's close event after a few ticks.
class ClosingGame final : public app::GX_APP_2 {
public:
    using GX_APP_2::GX_APP_2;
    void logicTick() override {
        if (++ticks != 5) return;
        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        SDL_PushEvent(&close);
    }
    bool onMessage(const platform::Message& message) override {
        if (message.type == platform::MessageType::Close) sawClose = true;
        return GX_APP_2::onMessage(message);
    }
    int ticks = 0;
    bool sawClose = false;
};

TEST(SdlWindow, RunsTicksAndEndsThroughTheWindowCloseEvent) {
    // A real X server when one is there (the test command runs under Xvfb), SDL's offscreen one otherwise.
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    testing_support::GameFolder folder;
    std::string error;
    auto backend = platform::SdlBackend::create(std::make_unique<platform::RealClock>(), error);
    ASSERT_TRUE(backend) << error;
    ClosingGame game(*backend, app::emptySubsystems(*backend));
    game.title = "Squirrel\x83\x54\x83\x93\x83\x76\x83\x8b";
    game.className = "HOSHIZORA_KOBO";
    game.tickLimit = 100;  // a safety net: the close event must end the run long before
    EXPECT_EQ(game.run(), 0u);
    EXPECT_TRUE(game.sawClose);
    EXPECT_TRUE(game.window->destroyed());
    EXPECT_GE(game.ticks, 5);
    EXPECT_LT(game.ticks, 100);
}

}  // namespace
