// Fuzz target: any bytes as a game's first scene, script\init.nut, run through the real shell and
// display for three logic ticks and ended as a game ends. Whatever the bytes, the run ends in a
// message box or after its ticks: never a crash, a hang (each scene's machine has a step budget)
// or a sanitizer report. The scene may name itself or another saved input as the next scene.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game_main.h"
#include "app/runtime_subsystems.h"
#include "platform/headless_backend.h"
#include "render3d/gx_d3d.h"
#include "script/script_host.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // One game folder for the whole run; scripts write only below it or where their paths say.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("playhost-scene-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "script");
    std::filesystem::current_path(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(std::filesystem::path("script") / "init.nut", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::ostringstream boxes;
    platform::HeadlessBackend backend(std::make_unique<platform::VirtualClock>(), {}, boxes);
    app::Subsystems subsystems = app::runtimeSubsystems(backend);
    // The runtime's display and host, the host with a step budget.
    render3d::GX_D3D* display = nullptr;
    subsystems.makeDisplay = [&backend, &display] {
        auto made = std::make_unique<render3d::GX_D3D>(backend);
        display = made.get();
        return made;
    };
    subsystems.makeGame = [&display](engine::GameShell& shell) {
        auto host = std::make_unique<script::ScriptHost>(shell, [&display] { return display; });
        host->limitSteps(20000);
        return host;
    };
    app::GAME_MAIN main(backend, subsystems);
    main.title = "fuzz";
    main.className = "fuzz";
    main.tickLimit = 3;
    main.run();
    return 0;
}
