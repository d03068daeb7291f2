/*
 * Turns a collision mesh into a list of distinct planes. loadHitShape reads the mesh's triangles
 * at scale 1 and scales each corner itself. It grows the radius to the farthest finite corner,
 * then appends each new (normal, constant) pair. Because the shape is reset first, a failed read
 * leaves it empty.
 */
#include "model/hit_shape.h"

#include <algorithm>
#include <cmath>

#include "model/x_mesh.h"
#include "render3d/math/vectors.h"

namespace model {
namespace {

using render3d::crossProduct;
using render3d::dotProduct;
using render3d::vectorLength;

D3DVECTOR scaled(const D3DLVERTEX& v, float scale) {
    return {v.x * scale, v.y * scale, v.z * scale};
}

D3DVECTOR difference(const D3DVECTOR& a, const D3DVECTOR& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

bool finite(const D3DVECTOR& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Exact float equality: planes that differ by one rounding step stay separate.
bool samePlane(const HitPlaneRecord& plane, const D3DVECTOR& n, float d) {
    return plane.normal.x == n.x && plane.normal.y == n.y && plane.normal.z == n.z && plane.d == d;
}

}  // namespace

void resetHitShape(HitShape& shape) {
    // hitPlane survives the reset.
    const std::int32_t hitPlane = shape.hitPlane;
    shape = HitShape{};
    shape.hitPlane = hitPlane;
}

bool loadHitShape(HitShape& shape, std::string_view path, float scale) {
    resetHitShape(shape);
    XMeshData record;
    MeshBuffer triangles;
    if (!readXMesh(record, path, triangles, 1.0f)) return false;

    // Vertices are taken three at a time; one or two left over at the end are ignored.
    for (std::size_t k = 0; k + 2 < triangles.vertices.size(); k += 3) {
        const D3DVECTOR p0 = scaled(triangles.vertices[k], scale);
        const D3DVECTOR p1 = scaled(triangles.vertices[k + 1], scale);
        const D3DVECTOR p2 = scaled(triangles.vertices[k + 2], scale);
        if (!finite(p0) || !finite(p1) || !finite(p2)) continue;
        // The radius grows before the area check, so a zero-area triangle with finite corners
        // still widens it.
        shape.radius = std::max({shape.radius, vectorLength(p0), vectorLength(p1), vectorLength(p2)});

        // The winding of the corners decides which side the normal faces; d is then the normal's
        // dot product with the first corner.
        const D3DVECTOR cross = crossProduct(difference(p0, p1), difference(p0, p2));
        const float length = vectorLength(cross);
        if (!(length > 0.0f) || !std::isfinite(length)) continue;
        const D3DVECTOR n = render3d::normalizeVector(cross);
        const float d = dotProduct(n, p0);
        if (!finite(n) || !std::isfinite(d)) continue;

        const auto used = shape.planes.begin() + shape.planeCount;
        if (std::any_of(shape.planes.begin(), used, [&](const HitPlaneRecord& p) { return samePlane(p, n, d); }))
            continue;
        shape.planes[shape.planeCount++] = {n, p0, d, 0.0f};
        // On reaching the 50th plane the remaining triangles are not read.
        if (shape.planeCount == kMaxHitPlanes) return false;
    }
    return true;
}

}  // namespace model
