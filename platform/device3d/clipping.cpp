#include "platform/device3d/clipping.h"

#include <algorithm>

namespace platform {

namespace {

ClipVertex lerp(const ClipVertex& a, const ClipVertex& b, float t) {
    auto mix = [t](float from, float to) { return from + (to - from) * t; };
    return {mix(a.x, b.x),   mix(a.y, b.y),     mix(a.z, b.z),         mix(a.w, b.w),       mix(a.tu, b.tu),
            mix(a.tv, b.tv), mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue), mix(a.alpha, b.alpha)};
}

// Distance of v from plane `plane` of the view volume, ≥ 0 inside.
float viewVolumeDistance(const ClipVertex& v, int plane) {
    switch (plane) {
        case 0:
            return v.w + v.x;
        case 1:
            return v.w - v.x;
        case 2:
            return v.w + v.y;
        case 3:
            return v.w - v.y;
        case 4:
            return v.z;
        default:
            return v.w - v.z;
    }
}

float rectangleDistance(const RasterVertex& v, const ScreenRectangle& r, int plane) {
    switch (plane) {
        case 0:
            return v.x - r.left;
        case 1:
            return r.right - v.x;
        case 2:
            return v.y - r.top;
        default:
            return r.bottom - v.y;
    }
}

// One Sutherland–Hodgman pass: keeps the inside part of the polygon. A NaN distance counts as
// outside and never as a crossing, so broken vertices drop out instead of spreading. Float rounding
// can make a polygon very slightly non-convex; output beyond the buffer is dropped rather than
// written past it.
template <typename Vertex, typename Distance>
int clipByPlane(const Vertex* in, int count, Vertex* out, Distance distance) {
    int written = 0;
    for (int i = 0; i < count && written < kMaxClippedVertices; ++i) {
        const Vertex& current = in[i];
        const Vertex& next = in[(i + 1) % count];
        const float dc = distance(current), dn = distance(next);
        if (dc >= 0.0f) out[written++] = current;
        const bool crosses = (dc >= 0.0f && dn < 0.0f) || (dc < 0.0f && dn >= 0.0f);
        // Measured from the inside end, so two triangles sharing the edge get the same new corner.
        if (crosses && written < kMaxClippedVertices) {
            out[written++] = dc >= 0.0f ? lerp(current, next, dc / (dc - dn)) : lerp(next, current, dn / (dn - dc));
        }
    }
    return written;
}

template <typename Vertex, typename Distance>
int clipByPlanes(Vertex* polygon, int count, unsigned planeMask, int planes, Distance distance) {
    Vertex scratch[kMaxClippedVertices];
    for (int plane = 0; plane < planes && count >= 3; ++plane) {
        if ((planeMask & (1u << plane)) == 0) continue;
        count = clipByPlane(polygon, count, scratch, [&](const Vertex& v) { return distance(v, plane); });
        std::copy(scratch, scratch + count, polygon);
    }
    return count >= 3 ? count : 0;
}

}  // namespace

unsigned viewVolumeOutcode(const ClipVertex& v) {
    unsigned code = 0;
    for (int plane = 0; plane < 6; ++plane) {
        if (!(viewVolumeDistance(v, plane) >= 0.0f)) code |= 1u << plane;
    }
    return code;
}

int clipToViewVolume(ClipVertex* polygon, int count, unsigned planeMask) {
    return clipByPlanes(polygon, count, planeMask, 6, viewVolumeDistance);
}

unsigned rectangleOutcode(const RasterVertex& v, const ScreenRectangle& rectangle) {
    unsigned code = 0;
    for (int plane = 0; plane < 4; ++plane) {
        if (!(rectangleDistance(v, rectangle, plane) >= 0.0f)) code |= 1u << plane;
    }
    return code;
}

int clipToRectangle(RasterVertex* polygon, int count, unsigned planeMask, const ScreenRectangle& rectangle) {
    return clipByPlanes(polygon, count, planeMask, 4,
                        [&](const RasterVertex& v, int plane) { return rectangleDistance(v, rectangle, plane); });
}

}  // namespace platform
