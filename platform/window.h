#pragma once
// The game window: its appearance, its message queue and the engine's window procedure.
//
// The engine drives it the way it drove the original: peek for a waiting message, get it, dispatch
// it to the procedure; what the procedure does not handle gets the default handling (a close
// request destroys the window, which sends Destroy and then NcDestroy). A backend only turns its
// native events into posted messages and carries out the appearance calls.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "platform/message.h"
#include "platform/video/surface.h"

namespace platform {

// Returns true when the message was handled; otherwise the window applies its default handling.
using WindowProcedure = std::function<bool(const Message&)>;

struct WindowDescription {
    std::string className;
    std::string title;  // Shift-JIS bytes, as scripts give them
    int32_t x = 0, y = 0;
    int32_t width = 640, height = 480;  // client area
    bool fullScreen = false;
    WindowProcedure procedure;
};

class Window {
public:
    explicit Window(WindowProcedure procedure) : procedure_(std::move(procedure)) {}
    virtual ~Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // True when a message waits (after collecting the backend's pending events).
    bool peekMessage();
    // Removes and returns the oldest waiting message; call after peekMessage returned true.
    Message getMessage();
    // Hands a message to the procedure, with the default handling when it is not handled.
    void dispatchMessage(const Message& message);
    // Delivers a message to the procedure at once, bypassing the queue.
    bool sendMessage(const Message& message);
    void postQuitMessage(uint32_t exitCode);
    // Destroys the window: Destroy and NcDestroy go to the procedure, the native window closes.
    void destroy();
    bool destroyed() const { return destroyed_; }

    // The title, as Shift-JIS bytes; shown converted to UTF-8.
    virtual void setTitle(std::string_view shiftJisTitle) = 0;
    // Window mode: a fixed-size window with a title bar whose client area is width x height at x, y.
    // Full screen: the whole desktop, the picture scaled into it.
    virtual void setMode(bool fullScreen, int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isMinimised() = 0;
    virtual bool isActive() = 0;

    // Shows or hides the system cursor over the window with a display counter, like the original:
    // the cursor shows while the counter is at least 0. Returns the new counter.
    int showCursor(bool show);
    int cursorCounter() const { return cursorCounter_; }

    // Opens the renderer the display presents through. False when the window cannot have one
    // (this base class never can; the backends' windows override the picture operations).
    virtual bool openRenderer() { return false; }
    // Makes the picture that frames of width x height game pixels are presented into; needs an
    // open renderer. In window mode it fills the client area 1:1; in full screen it is scaled to
    // the desktop with its aspect kept and black borders, and mouse positions are mapped back into
    // it. False when it cannot be made.
    virtual bool createPicture(int32_t, int32_t) { return false; }
    // Releases the picture and the renderer; nothing when none is open.
    virtual void closeRenderer() {}
    // Shows backBuffer (the picture's size) in the window. With waitForVerticalBlank the change
    // waits for the display's vertical blank where the platform offers one. False while the picture
    // is lost or missing.
    virtual bool present(const Surface&, bool) { return false; }
    // True once the platform has taken the picture away, until restorePicture gives it back.
    virtual bool pictureLost() { return false; }
    // Rebuilds a lost picture (it shows nothing until the next present). False when it cannot be
    // rebuilt now.
    virtual bool restorePicture() { return false; }

protected:
    // Moves the backend's pending native events into the queue with post().
    virtual void collectEvents() = 0;
    virtual void applyCursor(bool visible) = 0;
    // The native window goes away (the object stays until its owner drops it).
    virtual void closeNative() = 0;
    void post(const Message& message) { queue_.push_back(message); }

private:
    WindowProcedure procedure_;
    std::deque<Message> queue_;
    int cursorCounter_ = 0;
    bool destroyed_ = false;
};

}  // namespace platform
