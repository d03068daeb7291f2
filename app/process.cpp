/*
 * Prepares and runs one game process. It refuses to start while another instance holds the window
 * class name, enters the game folder, reads the settings, configures a GAME_MAIN from the settings
 * and the setup, and runs it. Returns the game's exit code, 0 when another instance is running, or
 * -1 with error set when the folder cannot be entered.
 */
#include "app/process.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>

#include "app/game_main.h"
#include "platform/executable.h"
#include "platform/settings/init_file.h"
#include "platform/single_instance.h"

namespace app {
namespace {

// "Squirrelサンプル" in Shift-JIS: window titles are script-side text, and scripts speak Shift-JIS.
constexpr char kInitialTitle[] = "Squirrel\x83\x54\x83\x93\x83\x76\x83\x8b";

}  // namespace

int runProcess(platform::Backend& backend, const Subsystems& subsystems, const ProcessSetup& setup,
               std::string& error) {
    // The instance object lives until the function returns, so the claim is held for the whole
    // run.
    const platform::SingleInstance instance(kWindowClassName);
    if (!instance.acquired()) {
        backend.showMessageBox(nullptr, "多重起動エラー", "すでにプログラムは起動しています。");
        return 0;
    }

    const std::string folder = setup.gameFolder.empty() ? platform::executableFolder() : setup.gameFolder;
    // Entering the folder first makes the paths startUp builds from the working folder point
    // inside the game folder.
    if (chdir(folder.c_str()) != 0) {
        error = "cannot enter the game folder " + folder + ": " + std::strerror(errno);
        return -1;
    }

    const platform::Settings settings = platform::readSettings();

    auto game = std::make_unique<GAME_MAIN>(backend, subsystems);
    game->colourDepth = settings.colourDepth;
    game->usePad = settings.usePad;
    game->title = kInitialTitle;
    game->className = kWindowClassName;
    // Only 1 means half size; the original's size rule gives no usable window for other values.
    const int32_t scale = settings.halfSize == 1 ? 1 : 2;
    // Half size gives 320x240; any other value gives 640x480.
    game->width = scale * 320;
    game->height = scale * 240;
    game->positionX = game->positionY = 0;
    game->fullScreen = settings.fullScreen;
    game->tickLimit = setup.tickLimit;
    game->screenshots = ScreenshotPlan(setup.screenshots);

    const uint32_t exitCode = game->run();
    // Screenshots whose tick never came are reported only after the run has ended.
    game->screenshots.reportMissing(std::cerr);
    game.reset();
    return static_cast<int>(exitCode);
}

}  // namespace app
