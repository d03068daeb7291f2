#pragma once
// Vector helpers shared by the matrix builders and the engine's geometry code.

#include "render3d/vector_types.h"

namespace render3d {

float dotProduct(const D3DVECTOR& a, const D3DVECTOR& b);
D3DVECTOR crossProduct(const D3DVECTOR& a, const D3DVECTOR& b);
float vectorLength(const D3DVECTOR& v);
// v / |v|, component by component. A zero vector gives non-finite components: callers that can meet
// one guard it themselves, as the engine always did.
D3DVECTOR normalizeVector(const D3DVECTOR& v);

}  // namespace render3d
