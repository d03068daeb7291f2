// How it is fast: the grid's cells are packed lists of triangle numbers, so a check reads at most
// nine short runs of one array and the records they name; a triangle listed in several cells of the
// window is skipped by its mark, one compare, instead of being tested again. The 32-bit count only
// clears the marks when it wraps, once in four thousand million checks.

#include "field/field_check.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "render3d/math/scalars.h"
#include "render3d/math/vectors.h"

namespace field {
namespace {

using render3d::dotProduct;
using render3d::truncatedToInt;

// How far beyond an edge plane a point pushed over it is put back.
constexpr float kEdgeClearance = 0.000625f;
// Slopes steeper than this (radians from level, about 28.6 degrees) let a point slide.
constexpr float kSlideSlope = 0.5f;
// The highest mark loading leaves.
constexpr std::uint32_t kLoadingMark = 1;

// The number of this check, never equal to a mark that an earlier check or loading left, unless that
// check tested the triangle.
std::uint32_t nextQuery(FieldData& field) {
    if (field.queryCount == std::numeric_limits<std::uint32_t>::max()) {
        for (FieldTriangle& t : field.triangles) t.mark = 0;
        field.queryCount = kLoadingMark;
    }
    return ++field.queryCount;
}

// The centre cell's column (or row) for coordinate v: trunc (|bound|) + trunc (v), each on its own.
bool centreCell(float bound, float v, std::int64_t& cell) {
    std::int32_t whole = 0;
    if (!truncatedToInt(v, whole)) return false;
    cell = static_cast<std::int64_t>(std::fabs(bound)) + whole;
    return true;
}

// e · p + d: how far p lies on the outer side of an edge plane. Written out here, on the hot path,
// so that it is inlined.
float beyondEdge(const FieldTriangle& t, int k, const D3DVECTOR& p) {
    const D3DVECTOR& e = t.edge[k];
    return e.x * p.x + e.y * p.y + e.z * p.z + t.edgeD[k];
}

bool inside(const FieldTriangle& t, const D3DVECTOR& p) {
    return beyondEdge(t, 0, p) <= 0.0f && beyondEdge(t, 1, p) <= 0.0f && beyondEdge(t, 2, p) <= 0.0f;
}

// The height at (p.x, p.z) of the triangle's plane moved out by margin along its normal.
float liftedHeight(const FieldTriangle& t, const D3DVECTOR& p, float margin) {
    const D3DVECTOR& n = t.normal;
    const D3DVECTOR lifted{t.a.x + margin * n.x, t.a.y + margin * n.y, t.a.z + margin * n.z};
    return (dotProduct(n, lifted) - n.x * p.x - n.z * p.z) / n.y;
}

// p pushed along the slope, then put back over each edge plane the push crossed.
void slide(const FieldTriangle& t, D3DVECTOR& p, float h) {
    p.x += t.slide.x;
    p.y = h + t.slide.y;
    p.z += t.slide.z;
    for (int k = 0; k < 3; ++k) {
        const float beyond = beyondEdge(t, k, p);
        if (!(beyond > 0.0f)) continue;
        const D3DVECTOR& e = t.edge[k];
        p.x = p.x - beyond * e.x + kEdgeClearance * e.x;
        p.y = p.y - beyond * e.y + kEdgeClearance * e.y;
        p.z = p.z - beyond * e.z + kEdgeClearance * e.z;
    }
}

}  // namespace

std::int32_t checkFieldPoint(FieldData& field, D3DVECTOR& point, float margin) {
    if (field.grid.cellStart.empty()) return kNoFieldBelow;
    std::int64_t column = 0, row = 0;
    if (!centreCell(field.minX, point.x, column) || !centreCell(field.minZ, point.z, row)) return kNoFieldBelow;
    const std::int64_t row0 = std::max<std::int64_t>(row - 1, 0),
                       row1 = std::min<std::int64_t>(row + 1, field.rows - 1);
    const std::int64_t column0 = std::max<std::int64_t>(column - 1, 0);
    const std::int64_t column1 = std::min<std::int64_t>(column + 1, field.columns - 1);
    if (row0 > row1 || column0 > column1) return kNoFieldBelow;

    const std::uint32_t query = nextQuery(field);
    const std::uint32_t* cellStart = field.grid.cellStart.data();
    const std::int32_t* listed = field.grid.cellTriangles.data();
    FieldTriangle* triangles = field.triangles.data();
    // Worked on in a local, which no write to a triangle can change, and given back at the end.
    D3DVECTOR p = point;
    std::int32_t result = kNoFieldBelow;
    for (std::int64_t r = row0; r <= row1; ++r) {
        const std::int64_t rowStart = r * field.columns;
        // A row's cells are consecutive: their lists are one run.
        const std::uint32_t end = cellStart[rowStart + column1 + 1];
        for (std::uint32_t k = cellStart[rowStart + column0]; k < end; ++k) {
            FieldTriangle& t = triangles[listed[k]];
            if (t.mark == query) continue;
            t.mark = query;
            if (!inside(t, p)) continue;
            // A vertical triangle holds the points along its foot, but has no height there.
            const float h = liftedHeight(t, p, margin);
            if (!std::isfinite(h)) continue;
            result = std::max<std::int32_t>(result, kAboveField);
            if (!(p.y <= h)) continue;
            p.y = h;
            result = std::max<std::int32_t>(result, kOnField);
            if (std::acos(t.normal.y) < kSlideSlope) continue;
            slide(t, p, h);
            result = kSlid;
        }
    }
    point = p;
    return result;
}

}  // namespace field
