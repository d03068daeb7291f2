#pragma once
// The window messages the engine handles, in the shape its window procedure expects: a type and
// two parameters. Positions travel in lParam as two 16-bit words (x low, y high), as the engine
// reads them.

#include <cstdint>

namespace platform {

enum class MessageType : uint8_t {
    Move,         // the client area moved; lParam = client position
    Size,         // the client area changed size; lParam = client width and height
    Close,        // the user asked to close the window (default handling destroys it)
    Destroy,      // the window is being destroyed
    NcDestroy,    // the last message a destroyed window receives
    Paint,        // the client area needs repainting
    ActivateApp,  // the application became active (wParam 1) or inactive (wParam 0)
    NcMouseMove,  // the mouse moved outside the client area (title bar, border)
    MouseMove,    // the mouse moved inside the client area; lParam = position
    LButtonDown,
    LButtonUp,
    RButtonDown,
    RButtonUp,
    Quit,  // posted by postQuitMessage; wParam = exit code; ends the message loop
};

struct Message {
    MessageType type;
    uint32_t wParam = 0;
    uint32_t lParam = 0;
};

constexpr uint32_t makeLParam(int32_t low, int32_t high) {
    return (static_cast<uint32_t>(low) & 0xFFFFu) | ((static_cast<uint32_t>(high) & 0xFFFFu) << 16);
}
// The signed low and high words of lParam, so positions left of or above the client area stay negative.
constexpr int32_t lParamX(uint32_t lParam) {
    return static_cast<int16_t>(lParam & 0xFFFFu);
}
constexpr int32_t lParamY(uint32_t lParam) {
    return static_cast<int16_t>(lParam >> 16);
}

}  // namespace platform
