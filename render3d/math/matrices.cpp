/*
 * Builds and combines the row-vector matrices the engine hands to the device, with translation
 * kept in the fourth row (_41 … _43). Rotations are made from a sine and cosine pair, either
 * computed here from radians or taken from the degree table. Both routes therefore give identical
 * bits. The two camera builders check their input first and write out only on success.
 */
#include "render3d/math/matrices.h"

#include <array>
#include <bit>
#include <cmath>

#include "render3d/math/scalars.h"

namespace render3d {

namespace {

using MatrixElements = std::array<std::array<float, 4>, 4>;
// bit_cast needs equal sizes; this keeps the 16 floats of D3DMATRIX and the row-by-row array
// interchangeable.
static_assert(sizeof(MatrixElements) == sizeof(D3DMATRIX));

// A vector shorter than this counts as zero and is not divided by its length.
constexpr float kMinLength = 0.000001f;

D3DVECTOR scaled(const D3DVECTOR& v, float k) {
    return {v.x * k, v.y * k, v.z * k};
}

D3DVECTOR divided(const D3DVECTOR& v, float k) {
    return {v.x / k, v.y / k, v.z / k};
}

D3DVECTOR subtract(const D3DVECTOR& a, const D3DVECTOR& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// candidate minus its component along the unit vector view.
D3DVECTOR perpendicularPart(const D3DVECTOR& candidate, const D3DVECTOR& view) {
    // With view (0, 0, 1) and candidate (0, 1, 1) the result is (0, 1, 0).
    return subtract(candidate, scaled(view, dotProduct(candidate, view)));
}

SineCosine sineCosine(float a) {
    return {floatSin(a), floatCos(a)};
}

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
            for (int k = 0; k < 4; ++k) sum += left[i][k] * right[k][j];
            product[i][j] = sum;
        }
    }
    return std::bit_cast<D3DMATRIX>(product);
}

D3DVECTOR transformPoint(const D3DVECTOR& p, const D3DMATRIX& m) {
    // The translation row is added: (1, 2, 3) through an identity with _41 = 5 gives (6, 2, 3).
    return {p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41, p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
            p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43};
}

D3DVECTOR transformDirection(const D3DVECTOR& p, const D3DMATRIX& m) {
    return {p.x * m._11 + p.y * m._21 + p.z * m._31, p.x * m._12 + p.y * m._22 + p.z * m._32,
            p.x * m._13 + p.y * m._23 + p.z * m._33};
}

D3DMATRIX buildRotationX(float a) {
    return buildRotationX(sineCosine(a));
}

D3DMATRIX buildRotationY(float a) {
    return buildRotationY(sineCosine(a));
}

D3DMATRIX buildRotationZ(float a) {
    return buildRotationZ(sineCosine(a));
}

D3DMATRIX buildAxisRotation(const D3DVECTOR& axis, float a) {
    return buildAxisRotation(axis, sineCosine(a));
}

D3DMATRIX buildRotationX(SineCosine a) {
    const float c = a.cosine, s = a.sine;
    D3DMATRIX m = identityMatrix();
    m._22 = c;
    // Row two becomes (0, c, s), so (0, 1, 0) maps to (0, c, s) and lands on +Z at a = π / 2.
    m._23 = s;
    m._32 = -s;
    m._33 = c;
    return m;
}

D3DMATRIX buildRotationY(SineCosine a) {
    const float c = a.cosine, s = a.sine;
    D3DMATRIX m = identityMatrix();
    m._11 = c;
    m._13 = -s;
    m._31 = s;
    m._33 = c;
    return m;
}

D3DMATRIX buildRotationZ(SineCosine a) {
    const float c = a.cosine, s = a.sine;
    D3DMATRIX m = identityMatrix();
    m._11 = c;
    m._12 = s;
    m._21 = -s;
    m._22 = c;
    return m;
}

D3DMATRIX buildAxisRotation(const D3DVECTOR& axis, SineCosine a) {
    const D3DVECTOR n = normalizeVector(axis);
    const float x = n.x, y = n.y, z = n.z;
    // t = 1 − c weights the part along the axis; at a = 0, t is 0 and the result is the identity.
    const float c = a.cosine, s = a.sine, t = 1.0f - c;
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

Status buildLookAtMatrix(D3DMATRIX& out, const D3DVECTOR& eye, const D3DVECTOR& at, const D3DVECTOR& up) {
    D3DVECTOR view = subtract(at, eye);
    const float viewLength = vectorLength(view);
    // When eye equals at there is no view direction; out keeps its previous matrix.
    if (viewLength < kMinLength) return kStatusInvalidArg;
    view = divided(view, viewLength);

    D3DVECTOR u = perpendicularPart(up, view);
    float uLength = vectorLength(u);
    // An up vector parallel to view leaves nothing after projection, so +Y is tried and then +Z.
    // For example, view (0, 1, 0) with up (0, 1, 0) falls through to (0, 0, 1).
    if (uLength < kMinLength) {
        u = subtract({0.0f, 1.0f, 0.0f}, scaled(view, view.y));
        uLength = vectorLength(u);
        if (uLength < kMinLength) {
            u = subtract({0.0f, 0.0f, 1.0f}, scaled(view, view.z));
            uLength = vectorLength(u);
            if (uLength < kMinLength) return kStatusInvalidArg;
        }
    }
    u = divided(u, uLength);
    // right, u and view fill the columns of the rotation part, so view-space x, y and z lie along
    // them.
    const D3DVECTOR right = crossProduct(u, view);

    D3DMATRIX m = identityMatrix();
    m._11 = right.x;
    m._12 = u.x;
    m._13 = view.x;
    m._21 = right.y;
    m._22 = u.y;
    m._23 = view.y;
    m._31 = right.z;
    m._32 = u.z;
    m._33 = view.z;
    // The translation is −eye expressed in the new axes, so eye itself maps to the origin.
    m._41 = -dotProduct(eye, right);
    m._42 = -dotProduct(eye, u);
    m._43 = -dotProduct(eye, view);
    out = m;
    return kStatusOk;
}

Status buildPerspectiveMatrix(D3DMATRIX& out, float fov, float aspect, float nearZ, float farZ) {
    if (std::fabs(farZ - nearZ) < 0.01f) return kStatusInvalidArg;
    const float halfSin = floatSin(fov / 2.0f);
    if (std::fabs(halfSin) < 0.01f) return kStatusInvalidArg;
    // k is the cotangent of half the field of view: about 5.67 for the engine's 20 degrees.
    const float k = floatCos(fov / 2.0f) / halfSin;
    // After the divide by w = z, depth near maps to 0 and far to 1. Near 1 and far 1000 give q ≈
    // 1.001.
    const float q = farZ / (farZ - nearZ);
    D3DMATRIX m;
    m._11 = aspect * k;
    m._22 = k;
    m._33 = q;
    // _34 = 1 copies view z into w for the perspective divide.
    m._34 = 1.0f;
    m._43 = -q * nearZ;
    out = m;
    return kStatusOk;
}

}  // namespace render3d
