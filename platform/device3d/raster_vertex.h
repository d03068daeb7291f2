#pragma once
// A vertex on its way to the rasterizer: in screen pixels (pixel centres at whole coordinates), with
// the attributes that are interpolated linearly across the screen. Texture coordinates travel
// divided by w (with rhw = 1 / w) so that dividing again per pixel makes them perspective-correct;
// colour is Gouraud, linear on the screen. A plain aggregate without default values, so the
// rasterizer's scratch arrays cost nothing to declare.

namespace platform {

struct RasterVertex {
    float x, y;
    float z;
    float rhw;
    float uOverW, vOverW;
    float red, green, blue, alpha;  // 0 … 255
};

inline RasterVertex lerp(const RasterVertex& a, const RasterVertex& b, float t) {
    auto mix = [t](float from, float to) { return from + (to - from) * t; };
    return {mix(a.x, b.x),           mix(a.y, b.y),           mix(a.z, b.z),     mix(a.rhw, b.rhw),
            mix(a.uOverW, b.uOverW), mix(a.vOverW, b.vOverW), mix(a.red, b.red), mix(a.green, b.green),
            mix(a.blue, b.blue),     mix(a.alpha, b.alpha)};
}

}  // namespace platform
