#pragma once
// A game for tests: it notes when its steps run, on the virtual clock of a headless backend; and
// the application object it runs in, which notes when the window was destroyed and what the cursor
// counter was after each message.

#include <functional>
#include <sstream>
#include <vector>

#include "app/game_main.h"
#include "platform/headless_backend.h"
#include "recording_subsystems.h"

namespace testing_support {

class TimedGame final : public engine::Game {
public:
    TimedGame(platform::Clock& clock, Journal& journal) : clock_(clock), journal_(journal) {}

    void gameStart() override {
        startedAt = clock_.nowMs();
        journal_.push_back("gameStart");
    }
    void logicTick() override {
        ticks.push_back(clock_.nowMs());
        if (everyTick) everyTick();
    }
    void drawScene() override { draws.push_back(clock_.nowMs()); }
    void gameEnd() override { journal_.push_back("gameEnd"); }

    uint32_t startedAt = 0;
    std::vector<uint32_t> ticks, draws;
    std::function<void()> everyTick;

private:
    platform::Clock& clock_;
    Journal& journal_;
};

class WatchedMain final : public app::GAME_MAIN {
public:
    WatchedMain(platform::Backend& backend, app::Subsystems subsystems) : GAME_MAIN(backend, std::move(subsystems)) {
        title = "test";
        className = "test";
    }

    bool onMessage(const platform::Message& message) override {
        const bool handled = GAME_MAIN::onMessage(message);
        if (message.type == platform::MessageType::Destroy) destroyedAt = backend.clock().nowMs();
        cursorCounters.push_back(window->cursorCounter());
        return handled;
    }

    uint32_t destroyedAt = 0;
    std::vector<int> cursorCounters;
};

// The recording subsystems with a TimedGame as the game; `game` points to it once the application
// object is made.
inline app::Subsystems timedSubsystems(Journal& journal, platform::Backend& backend, TimedGame*& game,
                                       bool displayStarts = true) {
    app::Subsystems subsystems = recordingSubsystems(journal, backend, displayStarts);
    subsystems.makeGame = [&journal, &backend, &game](engine::GameShell&) {
        auto made = std::make_unique<TimedGame>(backend.clock(), journal);
        game = made.get();
        return made;
    };
    return subsystems;
}

// A headless run on the virtual clock with scripted input.
struct HeadlessRun {
    explicit HeadlessRun(const char* inputText = "", bool displayStarts = true) {
        std::string error;
        auto input = platform::parseScriptedInput(inputText, error);
        backend = std::make_unique<platform::HeadlessBackend>(std::make_unique<platform::VirtualClock>(),
                                                              std::move(*input), messageBoxes);
        main = std::make_unique<WatchedMain>(*backend, timedSubsystems(journal, *backend, game, displayStarts));
    }
    // Virtual time of a scripted event at `ms`.
    static uint32_t at(uint32_t ms) { return platform::VirtualClock::kStartMs + ms; }
    platform::VirtualClock& clock() { return static_cast<platform::VirtualClock&>(backend->clock()); }

    std::ostringstream messageBoxes;
    Journal journal;
    std::unique_ptr<platform::HeadlessBackend> backend;
    TimedGame* game = nullptr;
    std::unique_ptr<WatchedMain> main;
};

}  // namespace testing_support
