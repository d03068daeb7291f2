#include "script/fps_counter.h"

#include <cstdio>

#include "engine/display_device.h"

namespace script {

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kSecondMs = 1000;
constexpr platform::Rect kScreen{0, 0, 640, 480};

}  // namespace

void FpsCounter::reset(uint32_t now) {
    framesCounted_ = 0;
    framesShown_ = 0;
    secondStart_ = now;
}

void FpsCounter::drawLine(engine::DisplayDevice& display, uint32_t now, uint32_t drawSceneStart) {
    ++framesCounted_;
    bitTime_ = now - drawSceneStart;
    // Unsigned differences stay right across a wrap of the millisecond clock.
    if (now - secondStart_ >= kSecondMs) {
        secondStart_ = now;
        framesShown_ = framesCounted_;
        framesCounted_ = 0;
    }
    // The numbers print as the signed values the line has always shown.
    char line[64];
    std::snprintf(line, sizeof line, "FPS %d [bitTime %02d]", static_cast<int32_t>(framesShown_),
                  static_cast<int32_t>(bitTime_));
    display.putText(-1, kScreen, line, kWhite);
}

}  // namespace script
