#pragma once
// GX_DI: the dialog's pad reader. It keeps a record of up to 16 attached pads, in device order,
// which the dialog polls every 100 ms to capture a pad button.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/pads.h"

namespace config {

struct PadRecord {
    int32_t x, y;  // -1000 to 1000
    uint8_t buttons[platform::kPadButtonCount];
};
static_assert(sizeof(PadRecord) == 20);

class GX_DI {
public:
    // Opens the machine's pads; null when they cannot be opened.
    using OpenPads = std::function<std::unique_ptr<platform::PadAccess>()>;

    ~GX_DI() { unacquire(); }

    // Zeroes the records and opens the pads; false (and no capture) when they cannot be opened.
    bool initialize(const OpenPads& open);
    // Reads the attached pads into the records; those of pads no longer there are zeroed, so a pad
    // pulled out never leaves a button held. Pads plugged in later are picked up.
    void poll();
    // Lets the pads go: later polls read nothing.
    void unacquire() { pads_.reset(); }

    std::array<PadRecord, platform::kMaxPads> records{};
    bool failed = true;

private:
    std::unique_ptr<platform::PadAccess> pads_;
};

}  // namespace config
