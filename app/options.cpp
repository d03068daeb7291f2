/*
 * Parses playhost's command line in one pass from argv[1]. Flags set booleans, options with a
 * value consume the next argument, the first argument not starting with "--" is the game folder,
 * and any other "--" word is an error. Parsing stops at the first mistake, returning no options
 * with a one-line message in error. help and version are only recorded, so main decides what they
 * do. A repeated option overwrites the earlier value, except --screenshot, which appends.
 */
#include "app/options.h"

#include <charconv>
#include <string_view>

namespace app {

const char kUsage[] =
    "Usage: playhost [options] [GAME_DIR]\n"
    "Runs the game in GAME_DIR (default: the folder of this program).\n"
    "\n"
    "  --headless              no window: run in memory (tests, servers)\n"
    "  --ticks N               end the run after N logic ticks (20 ticks a second)\n"
    "  --virtual-clock         time moves only when the runtime waits: the same run every time\n"
    "  --input FILE            scripted window events for a headless run (see README)\n"
    "  --screenshot TICK:FILE.png\n"
    "                          save the frame presented first after logic tick TICK (0: the\n"
    "                          loading screen); may be given more than once\n"
    "  --record-audio FILE.wav save the mixed sound of the run\n"
    "  --soundfont FILE        the SoundFont for MIDI music\n"
    "  --help                  show this text\n"
    "  --version               show the version\n";

namespace {

// The whole text must be digits that fit in uint32_t: "12" passes, while "", "12x", "-3" and
// "4294967296" all fail.
bool parseNumber(std::string_view text, uint32_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // The value of an option that takes one; null (and an error) when it is missing.
        auto value = [&]() -> const char* {
            // The ++i keeps the value from being read again as an argument; "--ticks --headless"
            // takes "--headless" as the value and then fails the number check.
            if (i + 1 < argc) return argv[++i];
            error = std::string(argument) + " needs a value";
            return nullptr;
        };
        if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--virtual-clock") {
            options.virtualClock = true;
        } else if (argument == "--help") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--ticks") {
            const char* text = value();
            if (!text) return std::nullopt;
            // 0 is refused because in Options it means running until the game ends.
            if (!parseNumber(text, options.ticks) || options.ticks == 0) {
                error = "--ticks needs a positive whole number, not '" + std::string(text) + "'";
                return std::nullopt;
            }
        } else if (argument == "--input" || argument == "--record-audio" || argument == "--soundfont") {
            const char* text = value();
            if (!text) return std::nullopt;
            std::string& target = argument == "--input"          ? options.inputFile
                                  : argument == "--record-audio" ? options.recordAudio
                                                                 : options.soundFont;
            target = text;
        } else if (argument == "--screenshot") {
            const char* text = value();
            if (!text) return std::nullopt;
            const std::string_view request = text;
            // The first colon splits the request: "5:a:b.png" gives tick 5 and file "a:b.png",
            // while ":x.png" and "5:" are refused.
            const size_t colon = request.find(':');
            Screenshot shot;
            if (colon == std::string_view::npos || !parseNumber(request.substr(0, colon), shot.tick) ||
                colon + 1 == request.size()) {
                error = "--screenshot needs TICK:FILE.png, not '" + std::string(request) + "'";
                return std::nullopt;
            }
            shot.file = request.substr(colon + 1);
            options.screenshots.push_back(shot);
        } else if (argument.starts_with("--")) {
            error = "unknown option " + std::string(argument);
            return std::nullopt;
        } else if (options.gameFolder.empty()) {
            options.gameFolder = argument;
        } else {
            error = "only one game folder may be given";
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace app
