#pragma once
// Matrix products and point transforms in the row-vector convention: p′ = (p, 1) × M, and A × B
// applies A first, then B.

#include "render3d/vector_types.h"

namespace render3d {

D3DMATRIX identityMatrix();
// Each element is accumulated in float from 0 over k = 0 … 3, as the engine computed it.
D3DMATRIX multiplyMatrix(const D3DMATRIX& a, const D3DMATRIX& b);
// The point (p, 1) × m; w′ is dropped.
D3DVECTOR transformPoint(const D3DVECTOR& p, const D3DMATRIX& m);
// The direction (p, 0) × m: the translation row does not apply.
D3DVECTOR transformDirection(const D3DVECTOR& p, const D3DMATRIX& m);

}  // namespace render3d
