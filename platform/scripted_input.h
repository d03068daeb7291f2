#pragma once
// Scripted input for headless runs: a text file of window events at given times.
//
// One event a line: the time in milliseconds since the run started, the event and its arguments.
// Blank lines and lines starting with '#' are ignored.
//
//     250 mouse-move 100 120     the mouse moves to (100, 120) in the client area
//     260 mouse-leave            the mouse moves out of the client area (onto the title bar)
//     300 left-down 100 120      left button pressed at (100, 120); also left-up, right-down, right-up
//     1000 minimise              the window is minimised; restore brings it back
//     1500 deactivate            another window becomes active; activate returns
//     2000 close                 the user closes the window

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ScriptedEventKind : uint8_t {
    MouseMove,
    MouseLeave,
    LeftDown,
    LeftUp,
    RightDown,
    RightUp,
    Minimise,
    Restore,
    Deactivate,
    Activate,
    Close,
};

struct ScriptedEvent {
    uint32_t timeMs = 0;
    ScriptedEventKind kind = ScriptedEventKind::Close;
    int32_t x = 0, y = 0;
};

struct ScriptedInput {
    std::vector<ScriptedEvent> events;  // in time order
};

// Parses the text of an input file; on a malformed line returns nothing and sets error to
// "line N: what is wrong".
std::optional<ScriptedInput> parseScriptedInput(std::string_view text, std::string& error);

}  // namespace platform
