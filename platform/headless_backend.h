#pragma once
// The headless backend: a window that exists only in memory, message boxes written to standard
// error, and scripted input. It runs the same engine code as the windowed backend, so tests and
// servers see exactly what a player would, minus the screen.

#include <iosfwd>
#include <memory>

#include "platform/backend.h"
#include "platform/scripted_input.h"

namespace platform {

class HeadlessBackend final : public Backend {
public:
    // Message boxes go to `messageBoxes` (standard error in the program) as one line each:
    // "message box: CAPTION: TEXT", line breaks in TEXT written as \n.
    HeadlessBackend(std::unique_ptr<Clock> clock, ScriptedInput input, std::ostream& messageBoxes);

    Clock& clock() override { return *clock_; }
    std::unique_ptr<Window> createWindow(const WindowDescription& description) override;
    void showMessageBox(Window* owner, std::string_view caption, std::string_view text) override;

private:
    std::unique_ptr<Clock> clock_;
    ScriptedInput input_;
    std::ostream& messageBoxes_;
    uint32_t startMs_;
};

}  // namespace platform
