#pragma once
// The command line of playhost. The game itself reads no options: these only choose how the
// runtime runs it (backend, clock, scripted input, screenshots, a tick limit).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Screenshot {
    uint32_t tick = 0;
    std::string file;
};

struct Options {
    std::string gameFolder;  // empty: the folder of the executable
    bool headless = false;
    bool virtualClock = false;
    uint32_t ticks = 0;  // 0: run until the game ends
    std::string inputFile;
    std::vector<Screenshot> screenshots;
    std::string recordAudio;
    std::string soundFont;
    bool help = false;
    bool version = false;
};

// Parses argv; on a mistake returns nothing and sets `error` to a one-line explanation.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error);

extern const char kUsage[];

}  // namespace app
