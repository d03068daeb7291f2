#include "platform/scripted_input.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace platform {
namespace {

struct EventName {
    std::string_view name;
    ScriptedEventKind kind;
    bool takesPosition;
};

constexpr std::array kEventNames{
    EventName{"mouse-move", ScriptedEventKind::MouseMove, true},
    EventName{"mouse-leave", ScriptedEventKind::MouseLeave, false},
    EventName{"left-down", ScriptedEventKind::LeftDown, true},
    EventName{"left-up", ScriptedEventKind::LeftUp, true},
    EventName{"right-down", ScriptedEventKind::RightDown, true},
    EventName{"right-up", ScriptedEventKind::RightUp, true},
    EventName{"minimise", ScriptedEventKind::Minimise, false},
    EventName{"restore", ScriptedEventKind::Restore, false},
    EventName{"deactivate", ScriptedEventKind::Deactivate, false},
    EventName{"activate", ScriptedEventKind::Activate, false},
    EventName{"close", ScriptedEventKind::Close, false},
};

}  // namespace

std::optional<ScriptedInput> parseScriptedInput(std::string_view text, std::string& error) {
    ScriptedInput input;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#') continue;
        auto fail = [&](std::string_view what) {
            error = "line " + std::to_string(number) + ": " + std::string(what);
            return std::nullopt;
        };
        ScriptedEvent event;
        long long time = -1;
        try {
            size_t used = 0;
            time = std::stoll(first, &used);
            if (used != first.size()) time = -1;
        } catch (const std::exception&) {
        }
        if (time < 0 || time > UINT32_MAX) return fail("expected a time in milliseconds, found '" + first + "'");
        event.timeMs = static_cast<uint32_t>(time);
        std::string name;
        if (!(words >> name)) return fail("missing event after the time");
        auto known = std::find_if(kEventNames.begin(), kEventNames.end(),
                                  [&](const EventName& candidate) { return candidate.name == name; });
        if (known == kEventNames.end()) return fail("unknown event '" + name + "'");
        event.kind = known->kind;
        if (known->takesPosition && !(words >> event.x >> event.y)) return fail(name + " needs X and Y");
        std::string extra;
        if (words >> extra) return fail("unexpected '" + extra + "'");
        input.events.push_back(event);
    }
    std::stable_sort(input.events.begin(), input.events.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.timeMs < b.timeMs; });
    return input;
}

}  // namespace platform
