#pragma once
// GX_APP: the window and its message pump. The base of the application object: GX_APP_2 fills in
// start-up, the frame loop, shutdown and the messages the game handles.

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

    // The window style from the full-screen flag (only the value 1 means full screen).
    void makeWindowStyle();
    // Resets the members before the window exists.
    virtual void initMembers() {}
    // Brings up the subsystems once the window exists.
    virtual void startUp() {}
    // Runs until the running flag clears; false when it did not run.
    virtual bool mainLoop();
    // Takes the subsystems down.
    virtual void shutDown() {}
    // The messages the application handles; true when handled.
    virtual bool onMessage(const platform::Message& message);
    // Applies the window mode, flipping it first when `toggle` is true.
    bool applyWindowMode(bool toggle);
    // The window procedure's first stop: position and size, then onMessage.
    bool preMessage(const platform::Message& message);
    // Handles one waiting message, or sleeps 1 ms when none waits; false on the quit message.
    bool pumpMessage();

    // The run: running flag on, initMembers, makeWindowStyle, the window, startUp, mainLoop,
    // shutDown. Returns the exit code: the one the quit message carried, or 0 when the run ended
    // any other way (a finished game, a failed start, no window).
    uint32_t run();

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
    std::string title;  // Shift-JIS bytes
    std::string className;
    // The exit code the quit message carried.
    uint32_t exitCode = 0;

protected:
    platform::Backend& backend;

private:
    bool createWindow();
};

}  // namespace app
