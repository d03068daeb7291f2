#pragma once
// The height check that keeps points on the field.

#include <cstdint>

#include "field/field_data.h"

namespace field {

// What checkFieldPoint found.
enum FieldContact : std::int32_t {
    kNoFieldBelow = -2,  // no triangle above or below the point in its window (or no field)
    kAboveField = -1,    // over the field, above the lifted surface: the point is left alone
    kOnField = 1,        // raised onto the surface
    kSlid = 2,           // raised onto a steep slope and pushed along it
};

// Fits p to the field's surface lifted by margin along each triangle's normal: every triangle listed
// in the 3 × 3 cells around p is tested once; one whose X-Z projection holds p (edges included) and
// whose lifted height h there is finite raises p.y to h when p.y ≤ h, and on a slope where
// acos (n.y) ≥ 0.5 then pushes p along its slide vector, back 0.000625 beyond each edge plane the push
// crossed. Later triangles see the moved point; p.y never goes down. The highest result met is
// returned. A p.x or p.z that is NaN or beyond the int range finds nothing.
std::int32_t checkFieldPoint(FieldData& field, D3DVECTOR& p, float margin);

}  // namespace field
