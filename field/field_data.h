#pragma once
// The field: one static triangle mesh, the ground polygon objects stand on. Loading keeps it in three
// forms: the triangles prepared for height and inside tests, a quadtree of depth 2 whose 16 leaves
// hold one triangle list per material for drawing with coarse culling, and a grid of 1 × 1 cells over
// the X-Z plane listing the triangles that may lie above or below each cell.
//
// There is one field at a time, in the game; it stays loaded across scenes until a script unloads or
// replaces it. Empty: no root, no grid, textureCount -1.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/x_mesh.h"
#include "render3d/gx_d3d.h"

namespace field {

using platform::D3DVECTOR;

// One triangle ready for the checks: 29 four-byte words, A, B, C being its corners in mesh order.
struct FieldTriangle {
    D3DVECTOR a;
    D3DVECTOR normal;  // normalised (A - B) × (A - C)
    // Where a point on a steep slope is pushed: normalised (n.x, cos (acos (n.y) × 1.57), n.z).
    D3DVECTOR slide;
    float d;  // -(n · A)
    // The vertical planes through the edges AB, BC and CA, their normals pointing away from the
    // triangle when it runs clockwise seen from above: e · p + d ≤ 0 inside all three.
    std::array<D3DVECTOR, 3> edge;
    std::array<float, 3> edgeD;
    // 0 once made, 1 once given to a leaf, then the number of the last check that tested it.
    std::uint32_t mark;
    D3DVECTOR min, max;  // of the three corners
};
static_assert(sizeof(FieldTriangle) == 29 * 4);

// A quadtree node; its bounds hold its content (a leaf's triangles, an inner node's children).
struct FieldNode {
    std::array<std::unique_ptr<FieldNode>, 4> children;  // none in a leaf
    float minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
    std::vector<std::int32_t> triangleIndices;
    // One lit triangle list per material present in the leaf, in material order.
    std::vector<model::MeshBuffer> meshes;
    bool isLeaf = false;
};

// The cells' lists, rows × columns, row by row, packed one after the other: the list of cell k is
// cellTriangles [cellStart[k] … cellStart[k + 1]), in the order the triangles were added.
struct FieldGrid {
    std::vector<std::uint32_t> cellStart;
    std::vector<std::int32_t> cellTriangles;
};

struct FieldData {
    std::unique_ptr<FieldNode> root;
    std::vector<FieldTriangle> triangles;
    std::int32_t triangleCount = 0;
    // Of all vertices, started at 0, so they always hold the origin.
    float minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
    std::vector<std::int32_t> textureHandles;  // per material: its texture record, -1 for none
    std::int32_t textureCount = -1;            // number of materials; -1 when no field is loaded
    render3d::GX_D3D* device = nullptr;        // not owned; textures and drawing go through it
    FieldGrid grid;
    std::int32_t columns = 0, rows = 0;
    // The number of the last checkFieldPoint call; it starts above the marks loading leaves.
    std::uint32_t queryCount = 0;
};

// Grows the bounds of a field or a node (its minX … maxZ) to hold the box lo … hi; NaN corners leave
// them as they are.
template <typename Bounded>
void growBounds(Bounded& bounds, const D3DVECTOR& lo, const D3DVECTOR& hi) {
    bounds.minX = std::min(bounds.minX, lo.x);
    bounds.minY = std::min(bounds.minY, lo.y);
    bounds.minZ = std::min(bounds.minZ, lo.z);
    bounds.maxX = std::max(bounds.maxX, hi.x);
    bounds.maxY = std::max(bounds.maxY, hi.y);
    bounds.maxZ = std::max(bounds.maxZ, hi.z);
}

// The largest grid a field may have: more cells, or more entries in all, refuse the field.
inline constexpr double kMaxGridCells = 4096.0 * 4096.0;
inline constexpr std::uint64_t kMaxGridEntries = 64u << 20;

}  // namespace field
