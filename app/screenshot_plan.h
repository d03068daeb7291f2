#pragma once
// The screenshots a run was asked for (--screenshot TICK:FILE.png). Each one is the frame
// presented first after logic tick TICK has run, written as PNG; tick 0 is the loading screen,
// the first frame of the run.

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "app/options.h"
#include "engine/display_device.h"

namespace app {

class ScreenshotPlan {
public:
    ScreenshotPlan() = default;
    explicit ScreenshotPlan(std::vector<Screenshot> requests) : pending_(std::move(requests)) {}

    // After the shell presented a drawn frame, when ticksRun logic ticks have run: writes every
    // screenshot that frame answers.
    void afterPresent(const engine::DisplayDevice& display, uint32_t ticksRun);
    // Names the screenshots that were not written: no frame came after their tick, or the file
    // could not be written. Nothing when all were written.
    void reportMissing(std::ostream& out) const;

private:
    std::vector<Screenshot> pending_;
    std::vector<Screenshot> unwritable_;
};

}  // namespace app
