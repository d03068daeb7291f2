#pragma once
// Drawing the field: the leaves near the camera's look-at point, each material's triangles lit from
// their vertex normals, drawn at once (inside the frame's 3D scene).

#include "field/field_data.h"

namespace field {

// Script function drawField: the quadtree culled against the 180 × 180 square around target (the
// camera's look-at point, not its position). Nothing without a field or a device; a target that is
// NaN or whose square lies beyond the int range sees no node.
void drawField(FieldData& field, const D3DVECTOR& target);

// Draws node's subtree when its bounds' X-Z rectangle meets the square (left, top, right, bottom)
// as Win32's IntersectRect sees rectangles: right and bottom exclusive, so touching and empty
// rectangles do not meet.
void drawFieldNode(FieldData& field, FieldNode& node, const std::array<std::int32_t, 4>& square);

}  // namespace field
