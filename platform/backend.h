#pragma once
// One backend gives the engine everything it needs of the machine it runs on: time, the game
// window and modal message boxes. The engine reaches the machine only through this interface;
// two backends implement it: SDL2 (a real window) and headless (tests, CI, servers).

#include <memory>
#include <string_view>

#include "platform/clock.h"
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
};

}  // namespace platform
