#pragma once
// The field's two search structures, made from its triangle records at load: the quadtree of depth
// 2 whose 16 leaves own the triangles and draw them, and the grid of 1 × 1 cells that the height
// check looks in.

#include "field/field_data.h"
#include "model/x_mesh.h"

namespace field {

inline constexpr int kFieldTreeDepth = 2;

// Builds node over the region x0 … x1 × z0 … z1 at depth, down to its leaves. Inner nodes have four
// children, in the order (x0 … mx, z0 … mz), (mx … x1, z0 … mz), (x0 … mx, mz … z1), (mx … x1, mz … z1),
// each built whole before the next. A leaf takes every triangle not given out yet whose X-Z box
// touches its region (so each triangle belongs to the first leaf in build order that touches it), and
// copies them from mesh, one white-coloured triangle list per material of record's vertexMaterials
// (triangles without a material in one untextured list before them).
void buildFieldTree(FieldData& field, FieldNode& node, const model::XMeshData& record, const model::MeshBuffer& mesh,
                    float x0, float x1, float z0, float z1, int depth);

// Lists each triangle of the leaves, in tree order, in every cell its X-Z box covers. The field's
// bounds, columns and rows are set. False, with the grid left empty, when the lists would hold more
// than kMaxGridEntries entries in all.
bool fillFieldGrid(FieldData& field);

}  // namespace field
