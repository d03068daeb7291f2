#include "platform/sdl/sdl_backend.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/game_main.h"
#include "app/runtime_subsystems.h"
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
class ClosingGame final : public engine::Game {
public:
    explicit ClosingGame(engine::GameShell&) {}
    void logicTick() override {
        if (++ticks != 5) return;
        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        SDL_PushEvent(&close);
    }
    int ticks = 0;
};

// The application object, noting whether the close request reached it as a message.
class CloseWatchingMain final : public app::GAME_MAIN {
public:
    using GAME_MAIN::GAME_MAIN;
    bool onMessage(const platform::Message& message) override {
        if (message.type == platform::MessageType::Close) sawClose = true;
        return GAME_MAIN::onMessage(message);
    }
    bool sawClose = false;
};

// The runtime's subsystems with `game` as the game.
template <typename Game>
app::Subsystems playing(platform::Backend& backend, Game*& game) {
    app::Subsystems subsystems = app::runtimeSubsystems(backend);
    subsystems.makeGame = [&game](engine::GameShell& shell) {
        auto made = std::make_unique<Game>(shell);
        game = made.get();
        return made;
    };
    return subsystems;
}

TEST(SdlWindow, RunsTicksAndEndsThroughTheWindowCloseEvent) {
    // A real X server when one is there (the test command runs under Xvfb), SDL's offscreen one otherwise.
    testing_support::GameFolder folder;
    auto backend = openBackend(std::getenv("DISPLAY") ? nullptr : "offscreen");
    ASSERT_TRUE(backend);
    ClosingGame* game = nullptr;
    CloseWatchingMain main(*backend, playing(*backend, game));
    main.title = "Squirrel\x83\x54\x83\x93\x83\x76\x83\x8b";
    main.className = "HOSHIZORA_KOBO";
    main.tickLimit = 100;  // a safety net: the close event must end the run long before
    EXPECT_EQ(main.run(), 0u);
    EXPECT_TRUE(main.sawClose);
    EXPECT_TRUE(main.window->destroyed());
    EXPECT_GE(game->ticks, 5);
    EXPECT_LT(game->ticks, 100);
}

// Reads back what the window shows once the loading screen has been presented.
class WindowReadingGame final : public engine::Game {
public:
    explicit WindowReadingGame(engine::GameShell& shell) : shell_(shell) {}
    void gameStart() override {
        displayStarted = shell_.displayDevice().okFlag();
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

private:
    engine::GameShell& shell_;
};

TEST(SdlWindow, ShowsTheLoadingScreenAsPresented) {
    // SDL's offscreen screen with its software renderer keeps the presented picture to read back.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    const std::filesystem::path golden = LOADING_SCREEN_GOLDEN;  // the loading screen every display shows
    testing_support::GameFolder folder;
    auto backend = openBackend("offscreen");
    ASSERT_TRUE(backend);
    WindowReadingGame* game = nullptr;
    app::GAME_MAIN main(*backend, playing(*backend, game));
    main.title = "test";
    main.className = "HOSHIZORA_KOBO";
    main.tickLimit = 2;
    EXPECT_EQ(main.run(), 0u);
    ASSERT_EQ(game->shown.pixels.size(), 640u * 480u) << "the window's pixels could not be read";
    testing_support::expectMatchesGolden(game->shown, golden, 40);
}

TEST(SdlWindow, FullScreenGameSeesItsOwnSizeWhateverTheDesktop) {
    testing_support::GameFolder folder;
    auto backend = openBackend("offscreen");
    ASSERT_TRUE(backend);
    WindowReadingGame* game = nullptr;
    app::GAME_MAIN main(*backend, playing(*backend, game));
    main.title = "test";
    main.className = "HOSHIZORA_KOBO";
    main.fullScreen = 1;
    main.tickLimit = 2;
    EXPECT_EQ(main.run(), 0u);
    EXPECT_TRUE(game->displayStarted);
    EXPECT_EQ(main.clientWidth, 640) << "the picture is scaled to the desktop; the game keeps 640x480";
    EXPECT_EQ(main.clientHeight, 480);
    EXPECT_GT(game->shown.width, 640) << "SDL's offscreen desktop is larger than the picture";
}

}  // namespace
