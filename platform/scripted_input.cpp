/*
 * Parses scripted input line by line. Each line's first word must be a whole non-negative
 * millisecond count, and its second a name from the event table. The rest must be exactly the
 * arguments that name's kind takes. The first bad line stops parsing with its number and reason.
 * Accepted events are stably sorted by time, so events sharing a time keep their file order.
 */
#include "platform/scripted_input.h"

#include <algorithm>
#include <array>
#include <sstream>

#include "platform/pads.h"
#include "platform/virtual_keys.h"

namespace platform {
namespace {

// What follows an event's name.
enum class Arguments : uint8_t { None, Position, Key, Button, Axes };

// One table row: the script word, the event kind it makes and the arguments it takes.
struct EventName {
    std::string_view name;
    ScriptedEventKind kind;
    Arguments arguments;
};

// Searched linearly for an exact, case-sensitive match of the name.
constexpr std::array kEventNames{
    EventName{"mouse-move", ScriptedEventKind::MouseMove, Arguments::Position},
    EventName{"mouse-leave", ScriptedEventKind::MouseLeave, Arguments::None},
    EventName{"left-down", ScriptedEventKind::LeftDown, Arguments::Position},
    EventName{"left-up", ScriptedEventKind::LeftUp, Arguments::Position},
    EventName{"right-down", ScriptedEventKind::RightDown, Arguments::Position},
    EventName{"right-up", ScriptedEventKind::RightUp, Arguments::Position},
    EventName{"minimise", ScriptedEventKind::Minimise, Arguments::None},
    EventName{"restore", ScriptedEventKind::Restore, Arguments::None},
    EventName{"deactivate", ScriptedEventKind::Deactivate, Arguments::None},
    EventName{"activate", ScriptedEventKind::Activate, Arguments::None},
    EventName{"close", ScriptedEventKind::Close, Arguments::None},
    EventName{"key-down", ScriptedEventKind::KeyDown, Arguments::Key},
    EventName{"key-up", ScriptedEventKind::KeyUp, Arguments::Key},
    EventName{"pad-down", ScriptedEventKind::PadDown, Arguments::Button},
    EventName{"pad-up", ScriptedEventKind::PadUp, Arguments::Button},
    EventName{"pad-axes", ScriptedEventKind::PadAxes, Arguments::Axes},
};

// Reads the arguments of `event` from `words`; an explanation when they are wrong.
std::optional<std::string> readArguments(const EventName& event, std::istringstream& words, ScriptedEvent& into) {
    const std::string name(event.name);
    switch (event.arguments) {
        case Arguments::None:
            return std::nullopt;
        case Arguments::Position:
            // Any int32 is accepted; makeLParam later keeps each value's low 16 bits, read back as
            // signed.
            if (!(words >> into.x >> into.y)) return name + " needs X and Y";
            return std::nullopt;
        case Arguments::Key: {
            std::string key;
            if (!(words >> key)) return name + " needs a key name";
            const std::optional<uint8_t> code = virtualKeyByName(key);
            if (!code) return "unknown key '" + key + "'";
            into.code = *code;
            return std::nullopt;
        }
        case Arguments::Button:
            // The range check follows the read, so 12 parses as a number but is refused, since
            // buttons run from 0 to kPadButtonCount - 1.
            if (!(words >> into.code) || into.code < 0 || into.code >= static_cast<int32_t>(kPadButtonCount)) {
                return name + " needs a button number from 0 to " + std::to_string(kPadButtonCount - 1);
            }
            return std::nullopt;
        case Arguments::Axes: {
            // ScriptedPad later multiplies these by kPadAxisRange, so -1 becomes -1000.
            const auto unit = [](int32_t value) { return value >= -1 && value <= 1; };
            if (!(words >> into.x >> into.y) || !unit(into.x) || !unit(into.y)) {
                return name + " needs X and Y, each -1, 0 or 1";
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<ScriptedInput> parseScriptedInput(std::string_view text, std::string& error) {
    ScriptedInput input;
    std::istringstream lines{std::string(text)};
    std::string line;
    // number counts every line, blank and comment lines included, so errors name the line as the
    // file shows it.
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        std::string first;
        // A line with no words is blank; otherwise first is non-empty, so first[0] is valid.
        if (!(words >> first) || first[0] == '#') continue;
        auto fail = [&](std::string_view what) {
            error = "line " + std::to_string(number) + ": " + std::string(what);
            return std::nullopt;
        };
        ScriptedEvent event;
        // -1 marks any failure: stoll throwing, trailing characters as in 12ms, and negative
        // values all lead to the same error.
        long long time = -1;
        try {
            size_t used = 0;
            time = std::stoll(first, &used);
            if (used != first.size()) time = -1;
        } catch (const std::exception&) {
        }
        // timeMs is 32-bit: 4294967295 is kept, 4294967296 is refused.
        if (time < 0 || time > UINT32_MAX) return fail("expected a time in milliseconds, found '" + first + "'");
        event.timeMs = static_cast<uint32_t>(time);
        std::string name;
        if (!(words >> name)) return fail("missing event after the time");
        auto known = std::find_if(kEventNames.begin(), kEventNames.end(),
                                  [&](const EventName& candidate) { return candidate.name == name; });
        if (known == kEventNames.end()) return fail("unknown event '" + name + "'");
        event.kind = known->kind;
        if (const std::optional<std::string> wrong = readArguments(*known, words, event)) return fail(*wrong);
        std::string extra;
        // A leftover word, as in "300 close now", fails the line rather than being ignored.
        if (words >> extra) return fail("unexpected '" + extra + "'");
        input.events.push_back(event);
    }
    // The window's replay stops at the first future event, so this sort lets lines written out of
    // time order still play at their times.
    std::stable_sort(input.events.begin(), input.events.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.timeMs < b.timeMs; });
    return input;
}

}  // namespace platform
