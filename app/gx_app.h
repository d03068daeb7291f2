#pragma once
// GX_APP: the window and its message pump. The base of the application object; its virtual
// operations keep their fixed order, and derived classes change behaviour only through them.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend.h"

namespace app {

struct WindowRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class GX_APP {
public:
    explicit GX_APP(platform::Backend& backend) : backend(backend) {}
    virtual ~GX_APP() = default;
    GX_APP(const GX_APP&) = delete;
    GX_APP& operator=(const GX_APP&) = delete;

    // Slot 0: the window style from the full-screen flag (only the value 1 means full screen).
    virtual void makeWindowStyle();
    // Slot 1: resets the members before the window exists.
    virtual void initMembers() {}
    // Slot 2: brings up the subsystems once the window exists.
    virtual void startUp() {}
    // Slot 3: runs until the running flag clears; false when it did not run.
    virtual bool mainLoop();
    // Slot 4: takes the subsystems down.
    virtual void shutDown() {}
    // Slot 5: the messages the application handles; true when handled.
    virtual bool onMessage(const platform::Message& message);
    // Slot 6: applies the window mode, flipping it first when `toggle` is true.
    virtual bool applyWindowMode(bool toggle);
    // Slot 7: the window procedure's first stop: position and size, then onMessage.
    virtual bool preMessage(const platform::Message& message);
    // Slot 8: nothing calls it.
    virtual int32_t query() { return 0; }
    // Slot 9: handles one waiting message, or sleeps 1 ms when none waits; false on the quit message.
    virtual bool pumpMessage();

    // The run: running flag on, initMembers, makeWindowStyle, the window, startUp, mainLoop,
    // shutDown. Returns the exit code: the one the quit message carried, or 0 when the run ended
    // any other way (a finished game, a failed start, no window).
    uint32_t run();

    // Members, in declaration order.
    std::unique_ptr<platform::Window> window;
    int32_t showCommand = 0;
    platform::Message lastMessage{platform::MessageType::Quit};
    int32_t positionX = 0, positionY = 0;
    int32_t clientWidth = 0, clientHeight = 0;
    int32_t width = 640, height = 480;
    WindowRect outerRect;
    uint8_t fullScreen = 0;
    uint32_t style = 0;
    // Read by the sampling thread, hence atomic.
    std::atomic<uint8_t> running{0};
    std::string title;      // Shift-JIS bytes
    std::string className;
    // The exit code the quit message carried.
    uint32_t exitCode = 0;

protected:
    platform::Backend& backend;

private:
    bool createWindow();
};

}  // namespace app
