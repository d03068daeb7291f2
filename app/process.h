#pragma once
// The process entry of the runtime: one copy at a time, the game folder as working directory,
// the settings file, then the one application object's run.

#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/subsystems.h"
#include "platform/backend.h"

namespace app {

// The single-instance key: the name of the game window's class.
constexpr char kWindowClassName[] = "HOSHIZORA_KOBO";

struct ProcessSetup {
    std::string gameFolder;  // made the working directory; empty: the executable's folder
    uint32_t tickLimit = 0;  // 0: none
    std::vector<Screenshot> screenshots{};
};

// Runs the game and returns the process exit code. A second copy is refused with a message box
// and exit code 0, touching nothing. Screenshots that were not written are named on standard
// error. Returns -1 (with `error` set) when the game folder cannot be
// entered.
int runProcess(platform::Backend& backend, const Subsystems& subsystems, const ProcessSetup& setup, std::string& error);

}  // namespace app
