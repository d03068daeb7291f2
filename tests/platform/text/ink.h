#pragma once

// Where text left ink on a surface that started black.

#include "platform/video/rect.h"
#include "platform/video/surface.h"

namespace platform::test {

struct Ink {
    Rect box{};  // bounding box of all non-black pixels; empty when none
    int pixels = 0;
};

inline Ink inkOf(const Surface& surface) {
    Ink ink;
    ink.box = {surface.width(), surface.height(), 0, 0};
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            if (surface.pixel(x, y) == 0) continue;
            ++ink.pixels;
            ink.box = {std::min(ink.box.left, x), std::min(ink.box.top, y), std::max(ink.box.right, x + 1),
                       std::max(ink.box.bottom, y + 1)};
        }
    }
    if (ink.pixels == 0) ink.box = {};
    return ink;
}

}  // namespace platform::test
