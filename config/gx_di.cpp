/*
 * Opens pads through a caller-supplied function and copies each poll's readings into fixed
 * records, one slot per pad in the order they are read.
 */
#include "config/gx_di.h"

#include <algorithm>

namespace config {

bool GX_DI::initialize(const OpenPads& open) {
    records = {};
    failed = true;
    pads_ = open ? open() : nullptr;
    if (!pads_) return false;
    failed = false;
    return true;
}

void GX_DI::poll() {
    if (!pads_) return;
    std::array<platform::PadReading, platform::kMaxPads> readings;
    const size_t count = pads_->poll(readings);
    // Records are zeroed before the copy, so slots beyond count read as released.
    records = {};
    for (size_t i = 0; i < count; ++i) {
        records[i].x = readings[i].x;
        records[i].y = readings[i].y;
        std::copy(readings[i].buttons.begin(), readings[i].buttons.end(), records[i].buttons);
    }
}

}  // namespace config
