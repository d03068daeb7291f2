#pragma once
// The engine's own frame-rate line, drawn at the end of every frame's scene: how many frames the
// previous whole second drew, and how long this frame's scene took ("bitTime"). The count shown
// changes once a second, so the number stays readable; until the first second has passed it is 0.

#include <cstdint>

namespace engine {
class DisplayDevice;
}

namespace script {

class FpsCounter {
public:
    // Starts counting from now; nothing has been counted or shown yet.
    void reset(uint32_t now);
    // Counts the frame and draws "FPS <frames shown> [bitTime <ms>]" in white at the top left of the
    // back buffer, with whatever font the display has current (no font is set here). now and
    // drawSceneStart are millisecond clock readings; the clock may wrap.
    void drawLine(engine::DisplayDevice& display, uint32_t now, uint32_t drawSceneStart);

private:
    uint32_t framesCounted_ = 0;
    uint32_t framesShown_ = 0;
    uint32_t secondStart_ = 0;
    uint32_t bitTime_ = 0;  // ms from the start of this frame's scene to its frame-rate line
};

}  // namespace script
