/*
 * Keeps one pad reading under a mutex: scripted events write its buttons and axes, and poll copies
 * it into the first slot, reporting one pad.
 */
#include "platform/scripted_pad.h"

namespace platform {

void ScriptedPad::setAxes(int32_t x, int32_t y) {
    std::lock_guard lock(mutex_);
    reading_.x = x * kPadAxisRange;
    reading_.y = y * kPadAxisRange;
}

void ScriptedPad::setButton(int32_t button, uint8_t value) {
    if (button < 0 || button >= static_cast<int32_t>(kPadButtonCount)) return;
    std::lock_guard lock(mutex_);
    reading_.buttons[button] = value;
}

size_t ScriptedPad::poll(std::span<PadReading> pads) {
    if (pads.empty()) return 0;
    std::lock_guard lock(mutex_);
    pads[0] = reading_;
    return 1;
}

}  // namespace platform
