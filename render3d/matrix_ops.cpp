/*
 * Multiplies 4 × 4 matrices and transforms points and directions in the row-vector convention,
 * working on the device's D3DMATRIX directly.
 */
#include "render3d/matrix_ops.h"

#include <array>
#include <bit>

namespace render3d {

namespace {

using MatrixElements = std::array<std::array<float, 4>, 4>;
// Lets bit_cast move between D3DMATRIX and the array, whose element [i][j] is _(i+1)(j+1).
static_assert(sizeof(MatrixElements) == sizeof(D3DMATRIX));

}  // namespace

D3DMATRIX identityMatrix() {
    D3DMATRIX m;
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

D3DMATRIX multiplyMatrix(const D3DMATRIX& a, const D3DMATRIX& b) {
    const auto left = std::bit_cast<MatrixElements>(a);
    const auto right = std::bit_cast<MatrixElements>(b);
    MatrixElements product{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            // The fixed summation order k = 0 … 3 gives the same float rounding on every call.
            for (int k = 0; k < 4; ++k) sum += left[i][k] * right[k][j];
            product[i][j] = sum;
        }
    }
    return std::bit_cast<D3DMATRIX>(product);
}

D3DVECTOR transformPoint(const D3DVECTOR& p, const D3DMATRIX& m) {
    return {p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41, p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
            p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43};
}

D3DVECTOR transformDirection(const D3DVECTOR& p, const D3DMATRIX& m) {
    return {p.x * m._11 + p.y * m._21 + p.z * m._31, p.x * m._12 + p.y * m._22 + p.z * m._32,
            p.x * m._13 + p.y * m._23 + p.z * m._33};
}

}  // namespace render3d
