#pragma once
// The process entry of the runtime: one copy at a time, the game folder as working directory,
// the settings file, then the one application object's run.

#include <cstdint>
#include <string>

#include "app/subsystems.h"
#include "platform/backend.h"

namespace app {

// The single-instance key: the name of the game window's class.
constexpr char kWindowClassName[] = "HOSHIZORA_KOBO";

struct ProcessSetup {
    std::string gameFolder;  // made the working directory; empty: the executable's folder
    uint32_t tickLimit = 0;  // 0: none
};

// Runs the game and returns the process exit code. A second copy is refused with a message box
// and exit code 0, touching nothing. Returns -1 (with `error` set) when the game folder cannot be
// entered.
int runProcess(platform::Backend& backend, const Subsystems& subsystems, const ProcessSetup& setup,
               std::string& error);

}  // namespace app
