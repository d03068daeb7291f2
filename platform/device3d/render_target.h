#pragma once
// The picture the 3D device draws into: a view of a 32-bit XRGB pixel buffer owned by the caller
// (the display's back buffer). Rows are pitch pixels apart.

#include <cstdint>

namespace platform {

struct RenderTarget {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;  // in pixels, at least width

    bool valid() const { return pixels != nullptr && width > 0 && height > 0 && pitch >= width; }
};

}  // namespace platform
