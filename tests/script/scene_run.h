#pragma once
// A game folder run as playhost runs it, in memory: the real shell and display on the headless
// backend with the virtual clock and scripted input, and the script host as the game. Tests look at
// the message boxes, the log, the files the scripts wrote and the picture presented last.

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "app/game_main.h"
#include "app/runtime_subsystems.h"
#include "platform/headless_backend.h"
#include "platform/scripted_input.h"
#include "platform/video/image.h"
#include "tests/support/game_folder.h"

namespace testing_support {

struct SceneRun {
    // Runs the game in the current folder for at most `ticks` logic ticks, with the events of the
    // input file text `input` (none when it does not parse: inputError says why), in a window
    // `scale` × (320 × 240).
    explicit SceneRun(uint32_t ticks, std::string_view input = "", int scale = 2) {
        platform::ScriptedInput events =
            platform::parseScriptedInput(input, inputError).value_or(platform::ScriptedInput{});
        platform::HeadlessBackend backend(std::make_unique<platform::VirtualClock>(), std::move(events), boxStream);
        app::GAME_MAIN main(backend, app::runtimeSubsystems(backend));
        main.title = "test";
        main.className = "test";
        main.width = scale * 320;
        main.height = scale * 240;
        main.tickLimit = ticks;
        main.run();
        ticksRun = main.ticksRun;
        boxes = boxStream.str();
        if (const platform::Surface* shown = backend.lastPresented()) lastFrame = platform::imageFromSurface(*shown);
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path())) {
            if (entry.path().extension() != ".log") continue;
            ++logFiles;
            std::ifstream file(entry.path(), std::ios::binary);
            std::stringstream text;
            text << file.rdbuf();
            log = text.str();
        }
    }
    bool endedByItself(uint32_t ticks) const { return ticksRun < ticks; }

    std::string inputError;
    std::ostringstream boxStream;
    std::string boxes;  // "message box: CAPTION: TEXT" lines
    std::string log;    // the run's log, when there is one
    int logFiles = 0;
    uint32_t ticksRun = 0;
    std::optional<platform::Image> lastFrame;  // the picture presented last
};

}  // namespace testing_support
