#pragma once
// The frame's two object passes: the opaque list drawn nearest first, then the alpha list farthest
// first, each entry posed (placement, animation, per-axis scale) on its handle's model and drawn
// plain or in its override colour, with its outline when it asks for one.

#include "model/object_tables.h"
#include "render3d/gx_d3d.h"

namespace model {

// Both order the list by distance from the camera (a list of one is not measured) with a selection
// sort that exchanges only a strictly nearer (opaque) or farther (alpha) entry, and skip entries
// whose handle holds no model. The lists keep their entries; the frame empties them afterwards.
void drawOpaquePass(DrawList& list, const HandleTable& handles, SlotTable& slots, render3d::GX_D3D& display,
                    const D3DVECTOR& camera);
void drawAlphaPass(DrawList& list, const HandleTable& handles, SlotTable& slots, render3d::GX_D3D& display,
                   const D3DVECTOR& camera);

}  // namespace model
