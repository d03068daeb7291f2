#pragma once
// What scripts put on the screen over the 3D scene: the texts of drawText and the debug lines of
// setDebugMsg, with the engine's frame-rate line. Scripts only queue; the frame loop draws the
// queues after every frame's scene. The queues are emptied at the start of every logic tick, so a
// text stays on the screen from the tick that queued it until the next one, in every frame drawn
// between them. Both tables are fixed: calls beyond 100 texts or 100 debug lines in one tick are
// dropped silently, and texts are cut to 255 bytes. Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "script/fps_counter.h"

namespace engine {
class DisplayDevice;
}

namespace script {

// Bytes of a text or debug line, with its terminating zero: at most 255 of a script's text are kept.
inline constexpr std::size_t kTextCapacity = 256;

// One queued text; its font is size pixels high and size / 2 wide.
struct TEXT_ENTRY {
    int32_t x = 0;                           // left edge, 640 x 480 screen coordinates
    int32_t y = 0;                           // top edge
    std::array<char, kTextCapacity> text{};  // Shift-JIS, zero-terminated
    int32_t size = 14;
    uint32_t colour = 0;  // 0x00BBGGRR
};

class TextOverlay {
public:
    static constexpr std::size_t kMaxTexts = 100;
    static constexpr std::size_t kMaxDebugLines = 100;

    // At game start: both queues emptied and every entry back to its defaults, the debug overlay
    // switched on (it stays on for the rest of the run), the frame-rate count started at now.
    void reset(uint32_t now);
    // At the start of every logic tick: the texts of the previous tick go, and the debug lines too
    // while the debug overlay is on.
    void tickStart();

    // Queues text at (x, y) with a font size pixels high; each colour component keeps its low 8
    // bits. Odd values (negative sizes, positions off the screen) are queued as given.
    void drawText(std::string_view text, int32_t x, int32_t y, int32_t size, int32_t r, int32_t g, int32_t b);
    // Queues a debug line while the debug overlay is on.
    void setDebugMsg(std::string_view text);

    // Draws the queued texts in call order, each with its own font and colour, then the debug lines
    // in white from y 30 down, 15 pixels apart. The caller draws the overlay only while the game is
    // running: once the running flag is cleared, nothing is drawn.
    void drawOverlay(engine::DisplayDevice& display) const;
    // At the end of every frame's scene (before drawOverlay): the frame-rate line.
    void drawFpsLine(engine::DisplayDevice& display, uint32_t now, uint32_t drawSceneStart) {
        fpsCounter_.drawLine(display, now, drawSceneStart);
    }

private:
    std::array<TEXT_ENTRY, kMaxTexts> texts_{};
    std::size_t textCount_ = 0;
    bool debugOverlay_ = false;
    std::array<std::array<char, kTextCapacity>, kMaxDebugLines> debugLines_{};
    std::size_t debugLineCount_ = 0;
    FpsCounter fpsCounter_;
};

}  // namespace script
