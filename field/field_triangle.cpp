/*
 * Derives a field triangle's cached geometry from its three corners. It computes the normalised
 * face normal, a slide vector whose height is reshaped from the normal's, and the plane offset d.
 * It also computes one vertical plane per edge, with its offset, and the corners' X-Y-Z box. The
 * mark starts at 0, so no leaf owns the triangle yet.
 */
#include "field/field_triangle.h"

#include <algorithm>
#include <cmath>

#include "render3d/math/scalars.h"
#include "render3d/math/vectors.h"

namespace field {
namespace {

using render3d::crossProduct;
using render3d::dotProduct;
using render3d::normalizeVector;

D3DVECTOR minus(const D3DVECTOR& a, const D3DVECTOR& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// The normal of the vertical plane through an edge running along `edge`: edge × (0, -1, 0).
D3DVECTOR edgePlaneNormal(const D3DVECTOR& edge) {
    // (z, 0, −x) is that cross product written out. For example, edge (1, 0, 0) gives (0, 0, −1).
    return normalizeVector({edge.z, 0.0f, -edge.x});
}

}  // namespace

FieldTriangle makeFieldTriangle(const D3DVECTOR& a, const D3DVECTOR& b, const D3DVECTOR& c) {
    FieldTriangle t{};
    t.a = a;
    t.normal = normalizeVector(crossProduct(minus(a, b), minus(a, c)));
    // On flat ground the normal is (0, 1, 0): acos(1) = 0 and cos 0 = 1, so the slide vector is
    // (0, 1, 0) too.
    t.slide = normalizeVector({t.normal.x, render3d::floatCos(std::acos(t.normal.y) * 1.57f), t.normal.z});
    // d is chosen so that normal · p + d = 0 for every point p on the plane. Each edge offset
    // follows the same rule, using a corner on that edge.
    t.d = -dotProduct(t.normal, a);
    t.edge = {edgePlaneNormal(minus(a, b)), edgePlaneNormal(minus(b, c)), edgePlaneNormal(minus(c, a))};
    t.edgeD = {-dotProduct(t.edge[0], a), -dotProduct(t.edge[1], b), -dotProduct(t.edge[2], c)};
    t.mark = 0;
    t.min = {std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::min({a.z, b.z, c.z})};
    t.max = {std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}), std::max({a.z, b.z, c.z})};
    return t;
}

}  // namespace field
