/*
 * Runs the window side of the application. run() sets the running flag, lets the subclass reset
 * its members, derives the style from the full-screen flag and creates the window, then calls
 * startUp, mainLoop and shutDown in that order. The window procedure handed to the backend sends
 * every message through preMessage, which records position and size itself and passes the rest to
 * the virtual onMessage. The running flag is the shared stop signal: the quit message, the
 * non-client destroy message or a subclass clears it, and mainLoop watches it.
 */
#include "app/gx_app.h"

#include "app/window_style.h"

namespace app {

using platform::Message;
using platform::MessageType;

void GX_APP::makeWindowStyle() {
    style = fullScreen == 1 ? kFullScreenStyle : kWindowedStyle;
}

bool GX_APP::mainLoop() {
    while (running == 1) pumpMessage();
    return true;
}

bool GX_APP::onMessage(const Message&) {
    return false;
}

bool GX_APP::applyWindowMode(bool toggle) {
    // Any value other than 1 counts as windowed, so toggling from 0 or from 2 both give 1.
    if (toggle) fullScreen = fullScreen == 1 ? 0 : 1;
    makeWindowStyle();
    // The desktop draws the frame around the client area, so the outer rectangle is the client's.
    if (!toggle) positionX = positionY = 0;
    outerRect = {positionX, positionY, positionX + width, positionY + height};
    window->setMode(style == kFullScreenStyle, positionX, positionY, width, height);
    return true;
}

bool GX_APP::preMessage(const Message& message) {
    switch (message.type) {
        case MessageType::Move:
            positionX = platform::lParamX(message.lParam);
            positionY = platform::lParamY(message.lParam);
            return true;
        case MessageType::Size:
            clientWidth = platform::lParamX(message.lParam);
            clientHeight = platform::lParamY(message.lParam);
            return true;
        case MessageType::NcDestroy:
            running = 0;
            return onMessage(message);
        default:
            return onMessage(message);
    }
}

bool GX_APP::pumpMessage() {
    if (!window->peekMessage()) {
        // Sleeping keeps an idle pump from spinning; on a virtual clock this wait is also what
        // lets time move.
        backend.clock().sleepMs(1);
        return true;
    }
    lastMessage = window->getMessage();
    if (lastMessage.type == MessageType::Quit) {
        exitCode = lastMessage.wParam;
        running = 0;
        return false;
    }
    window->dispatchMessage(lastMessage);
    return true;
}

bool GX_APP::createWindow() {
    outerRect = {positionX, positionY, positionX + width, positionY + height};
    platform::WindowDescription description;
    description.className = className;
    description.title = title;
    description.x = positionX;
    description.y = positionY;
    description.width = width;
    description.height = height;
    description.fullScreen = style == kFullScreenStyle;
    description.procedure = [this](const Message& message) { return preMessage(message); };
    window = backend.createWindow(description);
    return window != nullptr;
}

uint32_t GX_APP::run() {
    running = 1;
    initMembers();
    makeWindowStyle();
    if (!createWindow()) return 0;
    startUp();
    mainLoop();
    shutDown();
    return exitCode;
}

}  // namespace app
