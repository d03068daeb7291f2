#pragma once
// Scan conversion with Direct3D's rules: pixel centres lie at whole coordinates and a pixel is drawn
// when its centre is inside the triangle; a centre exactly on an edge belongs to the triangle only
// when that edge is a left or a top edge. Vertices snap to 1/16 pixel and edges are walked in exact
// integer arithmetic, always from their upper end, so two triangles sharing an edge agree on every
// pixel of it: no gaps, and no pixel drawn twice.

#include "platform/device3d/raster_vertex.h"
#include "platform/device3d/span_drawing.h"

namespace platform {

// Draws the triangle through context.drawSpans unless the cull mode rejects its winding.
void rasterizeTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, const DrawContext& context);

}  // namespace platform
