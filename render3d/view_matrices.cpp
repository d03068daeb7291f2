/*
 * Builds the camera's view and projection matrices into the caller's matrix, writing it only after
 * every check has passed. The look-at path normalizes the eye-to-target direction and strips that
 * direction's part from the up vector to get a unit up axis. It crosses up with the view direction
 * to get the right axis. The perspective path turns half the field of view into a focal scale and
 * maps depth linearly before the divide by w.
 */
#include "render3d/view_matrices.h"

#include <cmath>

#include "render3d/float_math.h"
#include "render3d/matrix_ops.h"
#include "render3d/vector_ops.h"

namespace render3d {

namespace {

// Lengths below this count as zero, so the division that normalizes a vector never divides by
// (near) zero.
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
    return subtract(candidate, scaled(view, dotProduct(candidate, view)));
}

}  // namespace

Status buildLookAtMatrix(D3DMATRIX& out, const D3DVECTOR& eye, const D3DVECTOR& at, const D3DVECTOR& up) {
    D3DVECTOR view = subtract(at, eye);
    const float viewLength = vectorLength(view);
    if (viewLength < kMinLength) return kStatusInvalidArg;
    view = divided(view, viewLength);

    // Subtracting up's component along view leaves u perpendicular to view; it is zero only when
    // up is parallel to view.
    D3DVECTOR u = perpendicularPart(up, view);
    float uLength = vectorLength(u);
    if (uLength < kMinLength) {
        // With view (0, 1, 0), +Y minus its own view component is zero too, so the +Z fallback
        // follows.
        u = subtract({0.0f, 1.0f, 0.0f}, scaled(view, view.y));
        uLength = vectorLength(u);
        if (uLength < kMinLength) {
            u = subtract({0.0f, 0.0f, 1.0f}, scaled(view, view.z));
            uLength = vectorLength(u);
            if (uLength < kMinLength) return kStatusInvalidArg;
        }
    }
    u = divided(u, uLength);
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
    // Each axis's dot product with eye is subtracted, so eye itself maps to the view-space origin.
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
    // k is cot(fov / 2): a fov of pi/2 gives k = 1.
    const float k = floatCos(fov / 2.0f) / halfSin;
    // z' = q·z − q·near over w = z gives 0 at z = near and q·(far − near) / far = 1 at z = far.
    const float q = farZ / (farZ - nearZ);
    D3DMATRIX m;
    m._11 = aspect * k;
    m._22 = k;
    m._33 = q;
    m._34 = 1.0f;
    m._43 = -q * nearZ;
    out = m;
    return kStatusOk;
}

}  // namespace render3d
