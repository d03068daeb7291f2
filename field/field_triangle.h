#pragma once
// A field triangle made from its three corners: the face normal, the slide vector, the plane and the
// three vertical edge planes, and the X-Y-Z box of the corners.

#include "field/field_data.h"

namespace field {

// A triangle with a vertical edge, or without area, gets non-finite edge planes or normal: no point
// is ever inside it.
FieldTriangle makeFieldTriangle(const D3DVECTOR& a, const D3DVECTOR& b, const D3DVECTOR& c);

}  // namespace field
