/*
 * Implements the headless backend. HeadlessBackend gives each window it creates a copy of the
 * scripted input, its own start time, and references to its one screen, key state and pad, so
 * every window replays the script from the backend's creation time. A window's collectEvents
 * delivers each scripted event whose time has passed. Mouse, close, activation and restore events
 * become posted messages, while key and pad events update the shared key state and pad. The
 * display methods only track flags against the shared screen, whose loss and refusal tests set
 * through the backend.
 */
#include "platform/headless_backend.h"

#include <ostream>

namespace platform {
namespace {

// A window with no native side; it holds references into the backend's screen, keys and pad, so
// the backend must outlive it.
class HeadlessWindow final : public Window {
public:
    HeadlessWindow(const WindowDescription& description, Clock& clock, ScriptedInput input, uint32_t startMs,
                   HeadlessScreen& screen, KeyState& keys, ScriptedPad& pad)
        : Window(description.procedure),
          clock_(clock),
          input_(std::move(input)),
          startMs_(startMs),
          screen_(screen),
          keys_(keys),
          pad_(pad) {}

    void setTitle(std::string_view) override {}
    void setMode(bool, int32_t, int32_t, int32_t, int32_t) override {}
    void setVisible(bool) override {}
    bool isMinimised() override { return minimised_; }
    bool isActive() override { return active_; }

    // Clearing lost here is what ends an unrestorable loss: reopening the renderer makes the
    // screen whole again.
    bool openRenderer() override {
        if (screen_.refusal == HeadlessRefusal::kRenderer) return false;
        rendererOpen_ = true;
        screen_.lost = false;  // a new renderer starts with a whole screen
        return true;
    }
    // A picture needs an open renderer; a refused picture leaves pictureMade_ false, so present
    // fails and pictureLost reports false.
    bool createPicture(int32_t, int32_t) override {
        pictureMade_ = rendererOpen_ && screen_.refusal != HeadlessRefusal::kPicture;
        return pictureMade_;
    }
    void closeRenderer() override { rendererOpen_ = pictureMade_ = false; }
    // The kept frame is a copy of the back buffer and replaces the one presented before it.
    bool present(const Surface& backBuffer, bool) override {
        if (!pictureMade_ || screen_.lost) return false;
        screen_.lastPresented = backBuffer;
        return true;
    }
    // Only a made picture can be lost, so before createPicture succeeds a lost screen reports
    // false here.
    bool pictureLost() override { return pictureMade_ && screen_.lost; }
    // An unrestorable loss keeps failing here until openRenderer clears it.
    bool restorePicture() override {
        if (!screen_.restorable) return false;
        screen_.lost = false;
        return true;
    }

protected:
    // Time counts from the backend's start, not the window's. The loop stops at the first future
    // event, so events must be in time order: with events at 250 and 300 ms and 260 ms elapsed,
    // only the first is delivered and next_ stays on the second.
    void collectEvents() override {
        const uint32_t elapsed = clock_.nowMs() - startMs_;
        while (next_ < input_.events.size() && input_.events[next_].timeMs <= elapsed) {
            deliver(input_.events[next_++]);
        }
    }
    void applyCursor(bool) override {}
    void closeNative() override {}

private:
    // Mouse events carry their position packed by makeLParam. Minimise only sets the flag and
    // posts nothing, while restore also asks for a repaint.
    void deliver(const ScriptedEvent& event) {
        const uint32_t position = makeLParam(event.x, event.y);
        switch (event.kind) {
            case ScriptedEventKind::MouseMove:
                post({MessageType::MouseMove, 0, position});
                break;
            case ScriptedEventKind::MouseLeave:
                post({MessageType::NcMouseMove});
                break;
            case ScriptedEventKind::LeftDown:
                post({MessageType::LButtonDown, 0, position});
                break;
            case ScriptedEventKind::LeftUp:
                post({MessageType::LButtonUp, 0, position});
                break;
            case ScriptedEventKind::RightDown:
                post({MessageType::RButtonDown, 0, position});
                break;
            case ScriptedEventKind::RightUp:
                post({MessageType::RButtonUp, 0, position});
                break;
            case ScriptedEventKind::Minimise:
                minimised_ = true;
                break;
            case ScriptedEventKind::Restore:
                minimised_ = false;
                post({MessageType::Paint});
                break;
            case ScriptedEventKind::Deactivate:
                active_ = false;
                post({MessageType::ActivateApp, 0});
                break;
            case ScriptedEventKind::Activate:
                active_ = true;
                post({MessageType::ActivateApp, 1});
                break;
            case ScriptedEventKind::Close:
                post({MessageType::Close});
                break;
            case ScriptedEventKind::KeyDown:
                // The parser takes key codes from virtualKeyByName, which yields a byte.
                keys_.press(static_cast<uint8_t>(event.code));
                break;
            case ScriptedEventKind::KeyUp:
                keys_.release(static_cast<uint8_t>(event.code));
                break;
            case ScriptedEventKind::PadDown:
                pad_.press(event.code);
                break;
            case ScriptedEventKind::PadUp:
                pad_.release(event.code);
                break;
            case ScriptedEventKind::PadAxes:
                pad_.setAxes(event.x, event.y);
                break;
        }
    }

    Clock& clock_;
    ScriptedInput input_;
    uint32_t startMs_;
    HeadlessScreen& screen_;
    KeyState& keys_;
    ScriptedPad& pad_;
    // Index of the next undelivered event in input_.
    size_t next_ = 0;
    bool rendererOpen_ = false;
    bool pictureMade_ = false;
    bool minimised_ = false;
    // A new window counts as active until a scripted deactivate.
    bool active_ = true;
};

// Keeps a message box on one output line: CR is dropped and LF becomes a backslash and n, so a CR
// LF pair turns into one \n.
std::string escapeLineBreaks(std::string_view text) {
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            line += "\\n";
        } else if (c != '\r') {
            line += c;
        }
    }
    return line;
}

}  // namespace

// startMs_ is initialised after clock_, as members initialise in declaration order, so reading the
// clock here is valid; scripted times count from this moment.
HeadlessBackend::HeadlessBackend(std::unique_ptr<Clock> clock, ScriptedInput input, std::ostream& messageBoxes)
    : clock_(std::move(clock)), input_(std::move(input)), messageBoxes_(messageBoxes), startMs_(clock_->nowMs()) {}

std::unique_ptr<Window> HeadlessBackend::createWindow(const WindowDescription& description) {
    // input_ is passed by value, so each window replays its own copy from the first event.
    auto window = std::make_unique<HeadlessWindow>(description, *clock_, input_, startMs_, screen_, keys_, pad_);
    // Size and Move are sent before the caller gets the window, so the procedure knows the client
    // size and position from the start.
    window->sendMessage({MessageType::Size, 0, makeLParam(description.width, description.height)});
    window->sendMessage({MessageType::Move, 0, makeLParam(description.x, description.y)});
    return window;
}

void HeadlessBackend::showMessageBox(Window*, std::string_view caption, std::string_view text) {
    // std::endl flushes, so each box appears at once.
    messageBoxes_ << "message box: " << escapeLineBreaks(caption) << ": " << escapeLineBreaks(text) << std::endl;
}

}  // namespace platform
