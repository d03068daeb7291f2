#pragma once
// Game pads as both programs read them: the runtime's built-in pad reader takes the first pad, the
// settings dialog every pad to capture a button. A backend offers the machine's pads (SDL's game
// controllers, or the headless backend's scripted pad) behind this interface.

#include <array>
#include <cstdint>
#include <span>

namespace platform {

// The most pads read at once, as the settings dialog's table holds them.
constexpr size_t kMaxPads = 16;
// Pad buttons by number: 0 A, 1 B, 2 X, 3 Y, 4 left shoulder, 5 right shoulder, 6 Back, 7 Start,
// 8 left stick, 9 right stick, 10 Guide, 11 the extra button some pads have. A pad without a
// controller mapping gives its own buttons in their order.
constexpr size_t kPadButtonCount = 12;
// The axes' range: -1000 (left, up) to 1000 (right, down); 0 inside the dead zone.
constexpr int32_t kPadAxisRange = 1000;

struct PadReading {
    int32_t x = 0, y = 0;
    std::array<uint8_t, kPadButtonCount> buttons{};  // non-zero = pressed
};

class PadAccess {
public:
    virtual ~PadAccess() = default;
    // Picks up pads attached or pulled since the last call, then reads the attached pads in device
    // order into `pads`, as many as it holds; returns how many it filled. Safe from any thread.
    virtual size_t poll(std::span<PadReading> pads) = 0;
};

}  // namespace platform
