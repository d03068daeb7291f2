/*
 * Per-code counters under one mutex: press raises both the held count and the running press total,
 * and each reader compares that total with its own snapshot to catch taps.
 */
#include "platform/key_state.h"

namespace platform {

void KeyState::press(uint8_t key) {
    std::lock_guard lock(mutex_);
    ++held_[key];
    ++presses_[key];
}

void KeyState::release(uint8_t key) {
    std::lock_guard lock(mutex_);
    // An unmatched release is ignored, so held never goes below zero.
    if (held_[key] > 0) --held_[key];
}

KeyReader::KeyReader(KeyState& keys) : keys_(keys) {
    std::lock_guard lock(keys_.mutex_);
    seen_ = keys_.presses_;
}

bool KeyReader::keyDown(int32_t key) {
    if (key < 0 || key > 255) return false;
    std::lock_guard lock(keys_.mutex_);
    const bool pressedSince = seen_[key] != keys_.presses_[key];
    seen_[key] = keys_.presses_[key];
    return keys_.held_[key] > 0 || pressedSince;
}

}  // namespace platform
