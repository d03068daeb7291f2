#pragma once
// The headless machine's game pad: one pad, always attached, whose buttons and axes scripted input
// moves (pad-down, pad-up, pad-axes) as the window collects its events.

#include <mutex>

#include "platform/pads.h"

namespace platform {

class ScriptedPad final : public PadAccess {
public:
    // Button numbers outside the pad's buttons are ignored.
    void press(int32_t button) { setButton(button, 1); }
    void release(int32_t button) { setButton(button, 0); }
    // Each axis -1, 0 or 1: the stick pushed fully one way, centred, or fully the other way.
    void setAxes(int32_t x, int32_t y);

    size_t poll(std::span<PadReading> pads) override;

private:
    void setButton(int32_t button, uint8_t value);

    std::mutex mutex_;
    PadReading reading_;
};

}  // namespace platform
