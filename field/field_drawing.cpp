/*
 * Culls the field's quadtree against a square around a point and draws each leaf that survives,
 * one lit mesh per material, through the device. drawField truncates the square to integers once.
 * drawFieldNode then recurses from the root, truncating each node's bounds the same way and
 * stopping at any node whose rectangle misses the square.
 */
#include "field/field_drawing.h"

#include <algorithm>

#include "render3d/math/scalars.h"

namespace field {
namespace {

using render3d::truncatedToInt;

// Half the side of the square around the look-at point in which the field is drawn.
constexpr float kDrawReach = 90.0f;

using Rect = std::array<std::int32_t, 4>;  // left, top, right, bottom

bool intersects(const Rect& a, const Rect& b) {
    // Example: a = {0,0,10,10} and b = {10,0,20,10} give max(0,10) = 10 < min(10,20) = 10, which
    // is false, so rectangles that only share an edge do not meet.
    return std::max(a[0], b[0]) < std::min(a[2], b[2]) && std::max(a[1], b[1]) < std::min(a[3], b[3]);
}

}  // namespace

void drawField(FieldData& field, const D3DVECTOR& target) {
    if (!field.root || field.device == nullptr) return;
    Rect square{};
    if (!truncatedToInt(target.x - kDrawReach, square[0]) || !truncatedToInt(target.z - kDrawReach, square[1]) ||
        !truncatedToInt(target.x + kDrawReach, square[2]) || !truncatedToInt(target.z + kDrawReach, square[3]))
        return;
    drawFieldNode(field, *field.root, square);
}

void drawFieldNode(FieldData& field, FieldNode& node, const Rect& square) {
    Rect bounds{};
    if (!truncatedToInt(node.minX, bounds[0]) || !truncatedToInt(node.minZ, bounds[1]) ||
        !truncatedToInt(node.maxX, bounds[2]) || !truncatedToInt(node.maxZ, bounds[3]) || !intersects(bounds, square))
        return;
    if (!node.isLeaf) {
        // Each of an inner node's four children is dereferenced, so an inner node must hold all
        // four.
        for (const auto& child : node.children) drawFieldNode(field, *child, square);
        return;
    }
    for (model::MeshBuffer& mesh : node.meshes) {
        field.device->drawLitMesh(mesh.textureHandle, mesh.vertices, mesh.vertexNormals);
    }
}

}  // namespace field
