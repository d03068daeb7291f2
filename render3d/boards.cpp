/*
 * Queues board snapshots per effect type and draws each list onto the shared board mesh. draw
 * copies a record into a fixed list; drawBoards sorts that list by camera distance and, board by
 * board, rewrites the mesh's first six vertices and issues one mesh draw with the board's own
 * world matrix. clear empties the lists for the next frame.
 */
#include "render3d/boards.h"

#include <utility>

#include "render3d/math/camera_facing.h"
#include "render3d/math/matrices.h"
#include "render3d/picture_queue.h"

namespace render3d {

namespace {

// Boards turn their degrees into radians with π taken as 3.14.
constexpr float kRadiansPerDegree = 3.14f / 180.0f;
// The image size texture coordinates are computed against when the board has no texture.
constexpr float kUntexturedSize = 16.0f;

D3DMATRIX placement(const BOARD_ENTRY& board) {
    D3DMATRIX scale = identityMatrix();
    scale._11 = board.scaleX;
    scale._22 = board.scaleY;
    scale._33 = board.scaleZ;
    // Degrees become radians with 3.14 / 180, so 90 degrees is 1.57.
    D3DMATRIX world = multiplyMatrix(scale, buildRotationZ(board.rote * kRadiansPerDegree));
    world = multiplyMatrix(world, buildRotationY(board.ry * kRadiansPerDegree));
    world = multiplyMatrix(world, buildRotationX(board.rx * kRadiansPerDegree));
    // × T: the rows above carry no translation, so T's row is the product's.
    world._41 = board.x;
    world._42 = board.y;
    world._43 = board.z;
    return world;
}

// Farthest first; a board is swapped only with a strictly farther one.
void sortFarthestFirst(BoardList& list, const D3DVECTOR& camera) {
    const std::int32_t count = list.count;
    for (std::int32_t i = 0; i < count; ++i) {
        BOARD_ENTRY& board = list.entries[i];
        // Straight-line distance from the board's position to the camera, stored in the entry for
        // the sort below.
        board.distance = vectorLength({board.x - camera.x, board.y - camera.y, board.z - camera.z});
    }
    // Not stable: distances [1a, 1b, 2] end as [2, 1b, 1a].
    for (std::int32_t i = 0; i + 1 < count; ++i) {
        for (std::int32_t j = i + 1; j < count; ++j) {
            if (list.entries[i].distance < list.entries[j].distance) std::swap(list.entries[i], list.entries[j]);
        }
    }
}

}  // namespace

void BoardLists::draw(const BoardRecord& r) {
    if (r.effectType < 0 || r.effectType >= kBoardListCount) return;
    BoardList& list = lists_[r.effectType];
    if (list.count >= kBoardListCapacity) return;
    // Fields go in BOARD_ENTRY's order, not the record's: textureIndex comes after rz, and
    // distance starts at 0.
    list.entries[list.count++] = {r.rote,         r.x,      r.y,      r.z,      r.rx,     r.ry,     r.rz,
                                  r.textureIndex, r.top,    r.left,   r.bottom, r.right,  r.scaleX, r.scaleY,
                                  r.scaleZ,       r.colorR, r.colorG, r.colorB, r.colorA, 0.0f};
}

void BoardLists::clear() {
    // Only the counts reset; stale entries past each count are never read.
    for (BoardList& list : lists_) list.count = 0;
}

void lookAtCamera(BoardRecord& record, const D3DVECTOR& camera) {
    const CameraFacing facing = lookAtCameraAngles({record.x, record.y, record.z}, camera);
    record.rx = facing.rx;
    // rz, rote and the position are left as they were.
    record.ry = facing.ry;
}

void drawBoards(BoardList& list, const D3DVECTOR& camera, GX_D3D& display, std::span<platform::D3DLVERTEX> vertices,
                std::span<const D3DVECTOR> vertexNormals) {
    if (list.count == 0 || vertices.size() < kBoardCorners) return;
    if (list.count >= 2) sortFarthestFirst(list, camera);
    for (std::int32_t i = 0; i < list.count; ++i) {
        const BOARD_ENTRY& board = list.entries[i];
        const D3DMATRIX world = placement(board);
        const std::int32_t texture = display.textureSlots().recordOf(board.textureIndex);
        // When recordOf gives a negative record, the 16 × 16 size stays, and that negative value
        // goes to drawMesh as the texture.
        float width = kUntexturedSize, height = kUntexturedSize;
        if (texture >= 0) {
            const platform::Rect& image = display.textureTable().record(texture).imageRect;
            width = static_cast<float>(image.width());
            height = static_cast<float>(image.height());
        }
        // Pixel edges over image size: left 32 and right 64 on a 128-wide image give u from 0.25
        // to 0.5.
        const float uL = board.left / width, uR = board.right / width;
        const float vT = board.top / height, vB = board.bottom / height;
        const std::uint32_t colour = pictureColour(board.colorR, board.colorG, board.colorB, board.colorA);
        // Top-left, top-right, bottom-right; top-left, bottom-right, bottom-left.
        const float corners[kBoardCorners][2] = {{uL, vT}, {uR, vT}, {uR, vB}, {uL, vT}, {uR, vB}, {uL, vB}};
        // The mesh is shared, so these six vertices must be rewritten before each board's drawMesh
        // call; the rest of the mesh is passed unchanged.
        for (std::size_t k = 0; k < kBoardCorners; ++k) {
            vertices[k].color = colour;
            vertices[k].tu = corners[k][0];
            vertices[k].tv = corners[k][1];
        }
        display.drawMesh(texture, vertices, vertexNormals, &world);
    }
}

}  // namespace render3d
