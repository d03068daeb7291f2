#pragma once
// The engine's vectors and matrices are the 3D device's own types (the Direct3D 7 layouts), so
// every matrix built here goes to the device unchanged. Vector helpers shared by the matrix
// builders and the engine's geometry code.

#include "platform/device3d/d3d_types.h"

namespace render3d {

using platform::D3DMATRIX;
using platform::D3DVECTOR;

float dotProduct(const D3DVECTOR& a, const D3DVECTOR& b);
D3DVECTOR crossProduct(const D3DVECTOR& a, const D3DVECTOR& b);
float vectorLength(const D3DVECTOR& v);
// v / |v|, component by component. A zero vector gives non-finite components: callers that can meet
// one guard it themselves, as the engine always did.
D3DVECTOR normalizeVector(const D3DVECTOR& v);

}  // namespace render3d
