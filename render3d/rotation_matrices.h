#pragma once
// Rotation matrices, angles in radians. The single-axis builders turn a point from +Y towards +Z
// (X), from +Z towards +X (Y) and from +X towards +Y (Z); the axis builder turns the other way, so
// buildAxisRotation ((0, 1, 0), a) equals buildRotationY (−a). Model drawing relies on both senses.

#include "render3d/vector_types.h"

namespace render3d {

D3DMATRIX buildRotationX(float a);
D3DMATRIX buildRotationY(float a);
D3DMATRIX buildRotationZ(float a);
// The axis is normalised here; a zero axis gives non-finite elements.
D3DMATRIX buildAxisRotation(const D3DVECTOR& axis, float a);

}  // namespace render3d
