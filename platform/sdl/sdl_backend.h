#pragma once
// The SDL2 backend: a real desktop window, its events turned into the engine's messages and the
// keyboard's state, system message boxes, SDL's game controllers. Full screen uses the desktop's own
// mode (never a mode switch).

#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/sdl/sdl_pads.h"

namespace platform {

class SdlBackend final : public Backend {
public:
    // Starts SDL's video; on failure returns null and sets `error`.
    static std::unique_ptr<SdlBackend> create(std::unique_ptr<Clock> clock, std::string& error);
    ~SdlBackend() override;

    Clock& clock() override { return *clock_; }
    std::unique_ptr<Window> createWindow(const WindowDescription& description) override;
    void showMessageBox(Window* owner, std::string_view caption, std::string_view text) override;
    KeyState& keyState() override { return keys_; }
    PadAccess* openPads() override;

private:
    explicit SdlBackend(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {}
    std::unique_ptr<Clock> clock_;
    KeyState keys_;
    std::unique_ptr<SdlPads> pads_;
};

}  // namespace platform
