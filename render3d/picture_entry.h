#pragma once
// One queued screen picture: a textured, tinted, optionally rotated rectangle in screen pixels.

#include <cstdint>

namespace render3d {

struct PICTURE_ENTRY {
    std::int32_t slot = -1;              // script texture slot; outside 0 … 99 draws without texture
    std::int32_t x = 0, y = 0;           // screen position of the pivot
    std::int32_t width = 0, height = 0;  // drawn size in pixels
    std::int32_t angle = 0;              // degrees, clockwise on screen
    std::uint32_t colour = 0;            // ARGB tint
    std::int32_t srcLeft = 0, srcTop = 0, srcRight = 0, srcBottom = 0;  // texel rectangle in image pixels
    float pivotX = 0, pivotY = 0;                                       // pivot as a fraction of width and height
    std::int32_t last = 0;  // 0: drawn before the 3D objects, 1: after everything 3D
};

static_assert(sizeof(PICTURE_ENTRY) == 56);

}  // namespace render3d
