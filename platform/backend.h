#pragma once
// One backend gives the engine everything it needs of the machine it runs on: time, the game
// window, modal message boxes, the keyboard and the game pads. The engine reaches the machine only
// through this interface; two backends implement it: SDL2 (a real window) and headless (tests, CI,
// servers).

#include <memory>
#include <string_view>

#include "platform/clock.h"
#include "platform/key_state.h"
#include "platform/pads.h"
#include "platform/window.h"

namespace platform {

class Backend {
public:
    virtual ~Backend() = default;

    virtual Clock& clock() = 0;
    // Creates and shows the window, delivering Size and Move to its procedure as it appears.
    // Returns null when no window can be made.
    virtual std::unique_ptr<Window> createWindow(const WindowDescription& description) = 0;
    // A modal box with an OK button; caption and text are UTF-8. Returns when it is dismissed.
    virtual void showMessageBox(Window* owner, std::string_view caption, std::string_view text) = 0;
    // The keyboard, kept up to date by the window as it collects its events.
    virtual KeyState& keyState() = 0;
    // The machine's game pads, opened on the first call; null when they cannot be opened.
    virtual PadAccess* openPads() = 0;
};

}  // namespace platform
