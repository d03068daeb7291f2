#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/gx_app_2.h"
#include "app/runtime_subsystems.h"
#include "platform/sdl_backend.h"
#include "tests/support/game_folder.h"
#include "tests/support/golden_image.h"

// SDL's video drivers (Mesa's GL drivers, D-Bus) keep allocations past exit in modules they have
// unloaded by then, where no leak suppression can name them. The engine's own code is checked for
// leaks by the headless tests, which run the same display.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace {

// Sets SDL's video driver (none: SDL's own choice) and makes the backend; null on failure.
std::unique_ptr<platform::SdlBackend> openBackend(const char* videoDriver) {
    if (videoDriver) setenv("SDL_VIDEODRIVER", videoDriver, 1);
    std::string error;
    auto backend = platform::SdlBackend::create(std::make_unique<platform::RealClock>(), error);
    EXPECT_TRUE(backend) << error;
    return backend;
}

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
    testing_support::GameFolder folder;
    auto backend = openBackend(std::getenv("DISPLAY") ? nullptr : "offscreen");
    ASSERT_TRUE(backend);
    ClosingGame game(*backend, app::runtimeSubsystems(*backend));
    game.title = "Squirrel\x83\x54\x83\x93\x83\x76\x83\x8b";
    game.className = "HOSHIZORA_KOBO";
    game.tickLimit = 100;  // a safety net: the close event must end the run long before
    EXPECT_EQ(game.run(), 0u);
    EXPECT_TRUE(game.sawClose);
    EXPECT_TRUE(game.window->destroyed());
    EXPECT_GE(game.ticks, 5);
    EXPECT_LT(game.ticks, 100);
}

// Reads back what the window shows once the loading screen has been presented.
class WindowReadingGame final : public app::GX_APP_2 {
public:
    using GX_APP_2::GX_APP_2;
    void gameStart() override {
        displayStarted = display->okFlag();
        SDL_Window* native = nullptr;
        for (Uint32 id = 1; id < 64 && !native; ++id) native = SDL_GetWindowFromID(id);
        SDL_Renderer* renderer = native ? SDL_GetRenderer(native) : nullptr;
        if (!renderer) return;
        // The whole output: in full screen the desktop, with the picture scaled into it.
        SDL_GetRendererOutputSize(renderer, &shown.width, &shown.height);
        shown.pixels.resize(static_cast<size_t>(shown.width) * shown.height);
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.pixels.data(), shown.width * 4) !=
            0) {
            shown.pixels.clear();
        }
    }
    platform::Image shown;
    bool displayStarted = false;
};

TEST(SdlWindow, ShowsTheLoadingScreenAsPresented) {
    // SDL's offscreen screen with its software renderer keeps the presented picture to read back.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    const std::filesystem::path golden = std::filesystem::absolute("golden/loading_screen_640x480.png");
    testing_support::GameFolder folder;
    auto backend = openBackend("offscreen");
    ASSERT_TRUE(backend);
    WindowReadingGame game(*backend, app::runtimeSubsystems(*backend));
    game.title = "test";
    game.className = "HOSHIZORA_KOBO";
    game.tickLimit = 2;
    EXPECT_EQ(game.run(), 0u);
    ASSERT_EQ(game.shown.pixels.size(), 640u * 480u) << "the window's pixels could not be read";
    testing_support::expectMatchesGolden(game.shown, golden, 40);
}

TEST(SdlWindow, FullScreenGameSeesItsOwnSizeWhateverTheDesktop) {
    testing_support::GameFolder folder;
    auto backend = openBackend("offscreen");
    ASSERT_TRUE(backend);
    WindowReadingGame game(*backend, app::runtimeSubsystems(*backend));
    game.title = "test";
    game.className = "HOSHIZORA_KOBO";
    game.fullScreen = 1;
    game.tickLimit = 2;
    EXPECT_EQ(game.run(), 0u);
    EXPECT_TRUE(game.displayStarted);
    EXPECT_EQ(game.clientWidth, 640) << "the picture is scaled to the desktop; the game keeps 640x480";
    EXPECT_EQ(game.clientHeight, 480);
    EXPECT_GT(game.shown.width, 640) << "SDL's offscreen desktop is larger than the picture";
}

}  // namespace
