#pragma once
// An application object for tests: it notes when the game slots run, on the virtual clock of a
// headless backend, and what the cursor counter was after each message.

#include <functional>
#include <sstream>
#include <vector>

#include "app/gx_app_2.h"
#include "platform/headless_backend.h"
#include "recording_subsystems.h"

namespace testing_support {

class TimedGame final : public app::GX_APP_2 {
public:
    TimedGame(platform::Backend& backend, app::Subsystems subsystems, Journal& journal)
        : GX_APP_2(backend, std::move(subsystems)), journal_(journal) {
        title = "test";
        className = "test";
    }

    platform::VirtualClock& clock() { return static_cast<platform::VirtualClock&>(backend.clock()); }

    void gameStart() override {
        startedAt = clock().nowMs();
        journal_.push_back("gameStart");
    }
    void logicTick() override {
        ticks.push_back(clock().nowMs());
        if (everyTick) everyTick(*this);
    }
    void drawScene() override { draws.push_back(clock().nowMs()); }
    void gameEnd() override { journal_.push_back("gameEnd"); }
    bool onMessage(const platform::Message& message) override {
        const bool handled = GX_APP_2::onMessage(message);
        if (message.type == platform::MessageType::Destroy) destroyedAt = clock().nowMs();
        cursorCounters.push_back(window->cursorCounter());
        return handled;
    }

    uint32_t startedAt = 0;
    uint32_t destroyedAt = 0;
    std::vector<uint32_t> ticks, draws;
    std::vector<int> cursorCounters;
    std::function<void(TimedGame&)> everyTick;

private:
    Journal& journal_;
};

// A headless run on the virtual clock with scripted input.
struct HeadlessRun {
    explicit HeadlessRun(const char* inputText = "", bool displayStarts = true) {
        std::string error;
        auto input = platform::parseScriptedInput(inputText, error);
        backend = std::make_unique<platform::HeadlessBackend>(std::make_unique<platform::VirtualClock>(),
                                                              std::move(*input), messageBoxes);
        game = std::make_unique<TimedGame>(*backend, recordingSubsystems(journal, *backend, displayStarts), journal);
    }
    // Virtual time of a scripted event at `ms`.
    static uint32_t at(uint32_t ms) { return platform::VirtualClock::kStartMs + ms; }

    std::ostringstream messageBoxes;
    Journal journal;
    std::unique_ptr<platform::HeadlessBackend> backend;
    std::unique_ptr<TimedGame> game;
};

}  // namespace testing_support
