/*
 * Builds 4 × 4 rotation matrices, starting from the identity and overwriting only the upper 3 × 3
 * block with the cosine and sine of the angle; the translation row and the fourth column stay
 * identity.
 */
#include "render3d/rotation_matrices.h"

#include "render3d/float_math.h"
#include "render3d/matrix_ops.h"
#include "render3d/vector_ops.h"

namespace render3d {

D3DMATRIX buildRotationX(float a) {
    const float c = floatCos(a), s = floatSin(a);
    D3DMATRIX m = identityMatrix();
    m._22 = c;
    // Points are row vectors multiplied on the left, so for a = π/2 row two becomes (0, 0, 1) and
    // +Y maps to +Z.
    m._23 = s;
    m._32 = -s;
    m._33 = c;
    return m;
}

D3DMATRIX buildRotationY(float a) {
    const float c = floatCos(a), s = floatSin(a);
    D3DMATRIX m = identityMatrix();
    m._11 = c;
    m._13 = -s;
    m._31 = s;
    m._33 = c;
    return m;
}

D3DMATRIX buildRotationZ(float a) {
    const float c = floatCos(a), s = floatSin(a);
    D3DMATRIX m = identityMatrix();
    m._11 = c;
    m._12 = s;
    m._21 = -s;
    m._22 = c;
    return m;
}

// Rodrigues form with t = 1 − cos a. The s terms sit transposed from the single-axis builders'
// layout, which is why its sense is the opposite one.
D3DMATRIX buildAxisRotation(const D3DVECTOR& axis, float a) {
    const D3DVECTOR n = normalizeVector(axis);
    const float x = n.x, y = n.y, z = n.z;
    const float c = floatCos(a), s = floatSin(a), t = 1.0f - c;
    D3DMATRIX m = identityMatrix();
    m._11 = t * x * x + c;
    m._12 = t * x * y - z * s;
    m._13 = t * x * z + y * s;
    m._21 = t * x * y + z * s;
    m._22 = t * y * y + c;
    m._23 = t * y * z - x * s;
    m._31 = t * x * z - y * s;
    m._32 = t * y * z + x * s;
    m._33 = t * z * z + c;
    return m;
}

}  // namespace render3d
