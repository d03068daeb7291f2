#pragma once
// Polygon clipping (Sutherland–Hodgman) for the two vertex paths. Untransformed triangles are clipped
// in homogeneous clip space against Direct3D's view volume (−w ≤ x ≤ w, −w ≤ y ≤ w, 0 ≤ z ≤ w), so
// nothing behind the near plane reaches the projection and screen coordinates stay inside the
// viewport. Screen-space triangles are clipped against the viewport rectangle.

#include "platform/device3d/raster_vertex.h"

namespace platform {

// A triangle clipped by up to six planes has at most 3 + 6 corners.
inline constexpr int kMaxClippedVertices = 9;

// A vertex in clip space; a plain aggregate like RasterVertex.
struct ClipVertex {
    float x, y, z, w;
    float tu, tv;
    float red, green, blue, alpha;
};

// Bit i set when the vertex is outside plane i of the view volume.
unsigned viewVolumeOutcode(const ClipVertex& v);

// Clips the polygon in place against the planes named in planeMask; returns the new vertex count
// (0 when nothing is left). polygon holds room for kMaxClippedVertices.
int clipToViewVolume(ClipVertex* polygon, int count, unsigned planeMask);

struct ScreenRectangle {
    float left, top, right, bottom;
};

unsigned rectangleOutcode(const RasterVertex& v, const ScreenRectangle& rectangle);
int clipToRectangle(RasterVertex* polygon, int count, unsigned planeMask, const ScreenRectangle& rectangle);

}  // namespace platform
