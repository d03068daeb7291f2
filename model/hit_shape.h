#pragma once
// The collision shape of an object: the distinct planes of the triangles of its collision mesh
// (a convex body), with the placement the checks write before each test.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/device3d/d3d_types.h"

namespace model {

using platform::D3DMATRIX;
using platform::D3DVECTOR;

inline constexpr int kMaxHitPlanes = 50;

// 8 floats: the unit normal, a point on the plane (the first corner of the triangle that gave it),
// the plane constant (rewritten by each segment test), and one float not used.
struct HitPlaneRecord {
    D3DVECTOR normal;
    D3DVECTOR point;
    float d = 0;
    float unused = 0;
};
static_assert(sizeof(HitPlaneRecord) == 8 * sizeof(float));

struct HitShape {
    std::array<HitPlaneRecord, kMaxHitPlanes> planes{};
    std::int32_t planeCount = 0;
    float radius = 0;  // the farthest collision-mesh vertex (scaled) from the shape's origin
    D3DVECTOR position;
    D3DMATRIX rotation{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    D3DVECTOR offset;
    std::int32_t hitPlane = -1;  // the plane the last segment test found; -1 for none
};

// No planes, radius 0, position and offset zero, the identity rotation (hitPlane stays).
void resetHitShape(HitShape& shape);

// Builds the shape from the collision mesh at path, its vertices multiplied by scale: one plane per
// distinct (normal, constant) of its triangles in the order met. Triangles without a finite unit
// normal (zero area, or non-finite corners) give no plane. False when the mesh cannot be read
// (no planes) or when the 50th plane is reached (the 50 stay).
bool loadHitShape(HitShape& shape, std::string_view path, float scale);

}  // namespace model
