/*
 * Provides plain float dot and cross products. Length goes through floatSqrt, and normalisation
 * divides each component by that length without checking it against zero.
 */
#include "render3d/math/vectors.h"

#include "render3d/math/scalars.h"

namespace render3d {

float dotProduct(const D3DVECTOR& a, const D3DVECTOR& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

D3DVECTOR crossProduct(const D3DVECTOR& a, const D3DVECTOR& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float vectorLength(const D3DVECTOR& v) {
    return floatSqrt(dotProduct(v, v));
}

D3DVECTOR normalizeVector(const D3DVECTOR& v) {
    const float length = vectorLength(v);
    return {v.x / length, v.y / length, v.z / length};
}

}  // namespace render3d
