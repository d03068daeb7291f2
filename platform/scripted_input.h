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
//     400 key-down a             a key goes down (a letter or digit, up, down, left, right, space,
//     450 key-up a               enter, escape, backspace, f1 to f12, or vk:0xNN for any code)
//     500 pad-down 5             pad button 5 (0 to 11) goes down; pad-up releases it
//     600 pad-axes -1 0          the pad's stick: x and y each -1, 0 or 1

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
    KeyDown,
    KeyUp,
    PadDown,
    PadUp,
    PadAxes,
};

struct ScriptedEvent {
    uint32_t timeMs = 0;
    ScriptedEventKind kind = ScriptedEventKind::Close;
    int32_t x = 0, y = 0;  // a mouse position, or the pad's axes
    int32_t code = 0;      // the virtual-key code of a key event, the button of a pad event
};

struct ScriptedInput {
    std::vector<ScriptedEvent> events;  // in time order
};

// Parses the text of an input file; on a malformed line returns nothing and sets error to
// "line N: what is wrong".
std::optional<ScriptedInput> parseScriptedInput(std::string_view text, std::string& error);

}  // namespace platform
