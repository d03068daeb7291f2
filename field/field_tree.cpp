// The quadtree is built top-down over the field's bounds; every leaf walks the whole triangle list
// once (16 passes in all). The grid is packed: one pass counts each cell's entries, one fills them,
// so its lists take two arrays however many cells there are.

#include "field/field_tree.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "render3d/math/scalars.h"

namespace field {
namespace {

// White: drawing rewrites every vertex colour from the light anyway.
constexpr std::uint32_t kLeafVertexColour = 0xFFFFFFFF;

// The material of triangle i, or -1 when it has none the field knows.
std::int32_t materialOf(const FieldData& field, const model::XMeshData& record, std::int32_t i) {
    // Each triangle takes three consecutive corner slots, so slot 3 × i is its first corner, and
    // the material recorded there stands for the whole triangle. A record too short for i, or a
    // material outside textureHandles, gives -1.
    const std::size_t corner = 3 * static_cast<std::size_t>(i);
    if (corner >= record.vertexMaterials.size()) return -1;
    const std::int32_t m = record.vertexMaterials[corner];
    return m >= 0 && m < static_cast<std::int32_t>(field.textureHandles.size()) ? m : -1;
}

void takeTriangles(FieldData& field, FieldNode& leaf, float x0, float x1, float z0, float z1) {
    for (std::size_t i = 0; i < field.triangles.size(); ++i) {
        FieldTriangle& t = field.triangles[i];
        // A set mark means an earlier leaf in build order already owns the triangle.
        if (t.mark != 0) continue;
        // The X-Z box overlaps or touches the region.
        if (!((t.min.z - z1) * (t.max.z - z0) <= 0.0f && (t.min.x - x1) * (t.max.x - x0) <= 0.0f)) continue;
        // Touching counts as overlap. With region z 0 … 10, a box z 10 … 12 gives (10 − 10) × (12
        // − 0) = 0 and is taken here, and later neighbours skip it by its mark. A box z 11 … 12
        // gives 1 × 12 > 0 and is left alone.
        t.mark = 1;
        leaf.triangleIndices.push_back(static_cast<std::int32_t>(i));
        // This widens the leaf's box from the midpoint seed that buildFieldTree set.
        growBounds(leaf, t.min, t.max);
    }
}

// The stable sort groups triangles by material and keeps leaf order inside each group; -1 sorts
// first, so untextured triangles come first. For example, triangles 4, 7, 9 with materials 1, -1,
// 1 become (-1, 7), (1, 4), (1, 9): one untextured 3-vertex list, then one 6-vertex list with
// textureHandles[1].
void makeLeafMeshes(const FieldData& field, FieldNode& leaf, const model::XMeshData& record,
                    const model::MeshBuffer& mesh) {
    std::vector<std::pair<std::int32_t, std::int32_t>> byMaterial;  // (material, triangle), leaf order
    byMaterial.reserve(leaf.triangleIndices.size());
    for (const std::int32_t i : leaf.triangleIndices) byMaterial.emplace_back(materialOf(field, record, i), i);
    std::stable_sort(byMaterial.begin(), byMaterial.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t run = 0; run < byMaterial.size();) {
        const std::int32_t material = byMaterial[run].first;
        std::size_t end = run;
        while (end < byMaterial.size() && byMaterial[end].first == material) ++end;
        model::MeshBuffer& out = leaf.meshes.emplace_back();
        // Each run of equal material becomes one triangle list of 3 vertices per triangle.
        out.vertexCount = static_cast<std::int32_t>(3 * (end - run));
        out.vertices.reserve(3 * (end - run));
        out.vertexNormals.reserve(3 * (end - run));
        for (std::size_t k = run; k < end; ++k) {
            // A triangle's three vertices sit at 3 × i … 3 × i + 2 in mesh, the same slots that
            // materialOf reads.
            const std::size_t first = 3 * static_cast<std::size_t>(byMaterial[k].second);
            for (std::size_t v = first; v < first + 3; ++v) {
                out.vertices.push_back(mesh.vertices[v]);
                out.vertices.back().color = kLeafVertexColour;
                out.vertexNormals.push_back(mesh.vertexNormals[v]);
            }
        }
        out.textureHandle = material >= 0 ? field.textureHandles[material] : -1;
        run = end;
    }
}

// Leaves are visited depth-first in child order 0 … 3, the same order the build used. That order
// fixes how each grid cell's list is ordered.
template <typename Visit>
void forEachLeaf(const FieldNode& node, Visit&& visit) {
    if (node.isLeaf) {
        visit(node);
        return;
    }
    for (const auto& child : node.children) forEachLeaf(*child, visit);
}

// The cells a triangle's X-Z box covers. The field's bounds hold every corner, so the sums are never
// negative and truncation floors them; kept within the grid all the same.
struct CellSpan {
    std::int32_t row0, row1, column0, column1;
    // Both ends are inclusive. Rows 2 … 3 with column 5 … 5 give 2 × 1 = 2 cells. The result is
    // 64-bit so that summing over all triangles cannot overflow before the limit check.
    std::uint64_t cells() const {
        return static_cast<std::uint64_t>(row1 - row0 + 1) * static_cast<std::uint64_t>(column1 - column0 + 1);
    }
};

std::int32_t cellIndex(float offset, std::int32_t count) {
    std::int32_t i = 0;
    render3d::truncatedToInt(offset, i);
    // An offset exactly on the far edge lands in the last cell. With count 10, offset 10.0 gives
    // 10, which is clamped to 9.
    return std::clamp(i, 0, count - 1);
}

CellSpan spanOf(const FieldData& field, const FieldTriangle& t) {
    // Rows come from Z and columns from X, each shifted by the magnitude of the field's minimum on
    // that axis. With minX = -5, x = -3.2 gives offset 1.8, which is column 1.
    const float offsetX = std::fabs(field.minX), offsetZ = std::fabs(field.minZ);
    return {cellIndex(t.min.z + offsetZ, field.rows), cellIndex(t.max.z + offsetZ, field.rows),
            cellIndex(t.min.x + offsetX, field.columns), cellIndex(t.max.x + offsetX, field.columns)};
}

}  // namespace

void buildFieldTree(FieldData& field, FieldNode& node, const model::XMeshData& record, const model::MeshBuffer& mesh,
                    float x0, float x1, float z0, float z1, int depth) {
    // The node's box starts as the single point at the region's centre at height 0. growBounds, or
    // the children's union, widens it, so even a leaf with no triangles has a box.
    const float mx = x0 + (x1 - x0) * 0.5f, mz = z0 + (z1 - z0) * 0.5f;
    node.minX = node.maxX = mx;
    node.minY = node.maxY = 0.0f;
    node.minZ = node.maxZ = mz;
    if (depth >= kFieldTreeDepth) {
        node.isLeaf = true;
        // Each leaf walks the whole triangle list, and ownership goes to the first leaf that
        // touches a triangle. So the child order in regions decides which leaf gets a triangle
        // lying on a shared edge.
        takeTriangles(field, node, x0, x1, z0, z1);
        makeLeafMeshes(field, node, record, mesh);
        return;
    }
    const float regions[4][4] = {{x0, mx, z0, mz}, {mx, x1, z0, mz}, {x0, mx, mz, z1}, {mx, x1, mz, z1}};
    for (int k = 0; k < 4; ++k) {
        node.children[k] = std::make_unique<FieldNode>();
        buildFieldTree(field, *node.children[k], record, mesh, regions[k][0], regions[k][1], regions[k][2],
                       regions[k][3], depth + 1);
    }
    const FieldNode& first = *node.children[0];
    // An inner node's box is the union of its four children, taken only after all four are fully
    // built.
    node.minX = first.minX, node.minY = first.minY, node.minZ = first.minZ;
    node.maxX = first.maxX, node.maxY = first.maxY, node.maxZ = first.maxZ;
    for (int k = 1; k < 4; ++k) {
        const FieldNode& child = *node.children[k];
        growBounds(node, {child.minX, child.minY, child.minZ}, {child.maxX, child.maxY, child.maxZ});
    }
}

bool fillFieldGrid(FieldData& field) {
    // The first walk only sums the entries, so an oversized grid is refused before anything is
    // allocated.
    std::uint64_t entries = 0;
    forEachLeaf(*field.root, [&](const FieldNode& leaf) {
        for (const std::int32_t i : leaf.triangleIndices) entries += spanOf(field, field.triangles[i]).cells();
    });
    if (entries > kMaxGridEntries) return false;

    const std::size_t cellCount = static_cast<std::size_t>(field.rows) * static_cast<std::size_t>(field.columns);
    FieldGrid& grid = field.grid;
    // The grid is laid out like compressed rows: cell k's triangles are cellTriangles[cellStart[k]
    // … cellStart[k + 1]).
    grid.cellStart.assign(cellCount + 1, 0);
    const auto forEachEntry = [&field](auto&& add) {
        forEachLeaf(*field.root, [&](const FieldNode& leaf) {
            for (const std::int32_t i : leaf.triangleIndices) {
                const CellSpan span = spanOf(field, field.triangles[i]);
                for (std::int32_t r = span.row0; r <= span.row1; ++r) {
                    const std::size_t row = static_cast<std::size_t>(r) * static_cast<std::size_t>(field.columns);
                    for (std::int32_t c = span.column0; c <= span.column1; ++c) add(row + c, i);
                }
            }
        });
    };
    // Counts go one slot up, so the prefix sum below turns cellStart[k] into the start of cell k.
    // Cell counts 2, 0, 1 give 0, 2, 0, 1, and after the sum 0, 2, 2, 3.
    forEachEntry([&grid](std::size_t cell, std::int32_t) { ++grid.cellStart[cell + 1]; });
    for (std::size_t k = 0; k < cellCount; ++k) grid.cellStart[k + 1] += grid.cellStart[k];
    // The total of all counts equals entries, so cellStart[cellCount] is exactly the array's size.
    grid.cellTriangles.resize(entries);
    // This holds one write cursor per cell, starting at each cell's start, here 0, 2, 2. The
    // second walk repeats the first walk's order, so each cell fills exactly up to cellStart[k +
    // 1].
    std::vector<std::uint32_t> next(grid.cellStart.begin(), grid.cellStart.end() - 1);
    forEachEntry([&grid, &next](std::size_t cell, std::int32_t i) { grid.cellTriangles[next[cell]++] = i; });
    return true;
}

}  // namespace field
