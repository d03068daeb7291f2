/*
 * Runs the window's message loop on its own queue: peeking refills it from the backend,
 * dispatching falls back to default handling, and destroying notifies the procedure around the
 * native close.
 */
#include "platform/window.h"

namespace platform {

bool Window::peekMessage() {
    // After destroy(), only messages already queued remain to be read.
    if (queue_.empty() && !destroyed_) collectEvents();
    return !queue_.empty();
}

Message Window::getMessage() {
    Message message = queue_.front();
    queue_.pop_front();
    return message;
}

void Window::dispatchMessage(const Message& message) {
    if (message.type == MessageType::Quit) return;
    if (sendMessage(message)) return;
    if (message.type == MessageType::Close) destroy();
}

bool Window::sendMessage(const Message& message) {
    return procedure_ && procedure_(message);
}

void Window::postQuitMessage(uint32_t exitCode) {
    post({MessageType::Quit, exitCode, 0});
}

void Window::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    sendMessage({MessageType::Destroy});
    closeNative();
    sendMessage({MessageType::NcDestroy});
}

int Window::showCursor(bool show) {
    // From 0, two hides need two shows before the cursor returns.
    cursorCounter_ += show ? 1 : -1;
    applyCursor(cursorCounter_ >= 0);
    return cursorCounter_;
}

}  // namespace platform
