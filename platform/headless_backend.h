#pragma once
// The headless backend: a window that exists only in memory, message boxes written to standard
// error, and scripted input: window, mouse and key events and a game pad. It runs the same engine code as the windowed
// backend, so tests and servers see exactly what a player would, minus the screen: the frame presented last is kept in
// memory instead, and tests can make the display fail or lose its picture as real platforms do.

#include <iosfwd>
#include <memory>
#include <optional>

#include "platform/backend.h"
#include "platform/scripted_input.h"
#include "platform/scripted_pad.h"

namespace platform {

// What the memory screen refuses to do, for tests of the display's failure paths.
enum class HeadlessRefusal {
    kNothing,
    kRenderer,  // opening a renderer fails
    kPicture,   // making a picture fails
};

// The one screen the headless windows present to.
struct HeadlessScreen {
    std::optional<Surface> lastPresented;
    bool lost = false;       // every open picture is lost
    bool restorable = true;  // a lost picture can be rebuilt without a new renderer
    HeadlessRefusal refusal = HeadlessRefusal::kNothing;
};

class HeadlessBackend final : public Backend {
public:
    // Message boxes go to `messageBoxes` (standard error in the program) as one line each:
    // "message box: CAPTION: TEXT", line breaks in TEXT written as \n.
    HeadlessBackend(std::unique_ptr<Clock> clock, ScriptedInput input, std::ostream& messageBoxes);

    Clock& clock() override { return *clock_; }
    std::unique_ptr<Window> createWindow(const WindowDescription& description) override;
    void showMessageBox(Window* owner, std::string_view caption, std::string_view text) override;
    KeyState& keyState() override { return keys_; }
    PadAccess* openPads() override { return &pad_; }

    // The frame presented last; null before the first present.
    const Surface* lastPresented() const { return screen_.lastPresented ? &*screen_.lastPresented : nullptr; }
    // The platform resets the display: open pictures are lost. An unrestorable loss lasts until the
    // renderer is closed and opened again.
    void losePictures(bool restorable) {
        screen_.lost = true;
        screen_.restorable = restorable;
    }
    void refuse(HeadlessRefusal refusal) { screen_.refusal = refusal; }

private:
    std::unique_ptr<Clock> clock_;
    ScriptedInput input_;
    std::ostream& messageBoxes_;
    uint32_t startMs_;
    HeadlessScreen screen_;
    KeyState keys_;
    ScriptedPad pad_;
};

}  // namespace platform
