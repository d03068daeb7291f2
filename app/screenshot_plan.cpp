/*
 * Keeps the requested screenshots pending until a presented frame comes at or after each one's
 * tick. That frame is written as PNG, and requests whose write fails are set aside so they can be
 * reported at the end.
 */
#include "app/screenshot_plan.h"

#include <algorithm>
#include <ostream>

#include "platform/video/png_image.h"

namespace app {

void ScreenshotPlan::afterPresent(const engine::DisplayDevice& display, uint32_t ticksRun) {
    const auto due = [ticksRun](const Screenshot& shot) { return shot.tick <= ticksRun; };
    // This returns before asking the display for a frame when none are due. For example, with
    // requests at ticks 0 and 5 and ticksRun 3, only tick 0 is due.
    if (std::none_of(pending_.begin(), pending_.end(), due)) return;
    const std::optional<platform::Image> frame = display.presentedFrame();
    if (!frame) return;  // nothing reached the window: the next presented frame answers them
    for (const Screenshot& shot : pending_) {
        if (due(shot) && !platform::writePng(shot.file, *frame)) unwritable_.push_back(shot);
    }
    // Every due request leaves pending_, written or not, so each file is attempted once.
    std::erase_if(pending_, due);
}

void ScreenshotPlan::reportMissing(std::ostream& out) const {
    for (const Screenshot& shot : pending_) {
        out << "playhost: no frame was presented after tick " << shot.tick << "; " << shot.file << " not written\n";
    }
    for (const Screenshot& shot : unwritable_) out << "playhost: cannot write the screenshot " << shot.file << "\n";
}

}  // namespace app
