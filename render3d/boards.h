#pragma once
// Boards: textured, tinted rectangles in the 3D world. A script's BoardManager instance is a plain
// record of a board's parameters; each `draw` queues a snapshot of it in one of three lists of the
// frame, chosen by its effect type. After the script's drawing each list is sorted farthest first
// and drawn with the one board mesh: list 0 depth-tested, list 1 over everything, list 2 added to
// the picture (the frame sets those states around each list).
//
// All boards share the board mesh: its first six vertices (the triangles top-left, top-right,
// bottom-right and top-left, bottom-right, bottom-left) get each board's colour and texture
// coordinates just before it is drawn. The lists are fixed arrays sorted in place.

#include <array>
#include <cstdint>
#include <span>

#include "platform/device3d/d3d_types.h"
#include "render3d/gx_d3d.h"

namespace render3d {

// The native record of a BoardManager script instance; a new board is invisible until its scale
// is set.
struct BoardRecord {
    float rote = 0;                  // degrees about the board's own Z axis
    std::int32_t textureIndex = -1;  // the script texture slot, -1 for none
    float x = 0, y = 0, z = 0;
    float rx = 0, ry = 0, rz = 0;                    // degrees; rz is kept but not drawn
    float top = 0, left = 0, bottom = 0, right = 0;  // the texture rectangle shown, in image pixels
    float scaleX = 0, scaleY = 0, scaleZ = 0;
    float colorR = 1, colorG = 1, colorB = 1, colorA = 1;
    std::int32_t effectType = 0;  // 0, 1 or 2: the list `draw` uses
};

// One queued board: 80 bytes, the record's drawing fields in this order and its distance from the
// camera, 0 until its list is sorted.
struct BOARD_ENTRY {
    float rote, x, y, z, rx, ry, rz;
    std::int32_t textureIndex;
    float top, left, bottom, right;
    float scaleX, scaleY, scaleZ;
    float colorR, colorG, colorB, colorA;
    float distance;
};
static_assert(sizeof(BOARD_ENTRY) == 80);

inline constexpr int kBoardListCount = 3;
inline constexpr int kBoardListCapacity = 600;
// The board mesh's vertices the drawing rewrites.
inline constexpr std::size_t kBoardCorners = 6;

struct BoardList {
    std::array<BOARD_ENTRY, kBoardListCapacity> entries;
    std::int32_t count = 0;
};

// The frame's three lists (boardLists).
class BoardLists {
public:
    // Script method BoardManager.draw: a snapshot of the record into the list of its effect type.
    // Another effect type, or a full list, drops the call.
    void draw(const BoardRecord& record);
    BoardList& list(int effectType) { return lists_[effectType]; }
    // After the frame's drawing.
    void clear();

private:
    std::array<BoardList, kBoardListCount> lists_;
};

// Script method BoardManager.lookAtCamera: rx and ry turn the board to face the camera.
void lookAtCamera(BoardRecord& record, const D3DVECTOR& camera);

// Draws a list farthest from the camera first (a list of two or more is measured and sorted in
// place by an exchange sort; one of one is not), each board placed by S × Rz(rote) × Ry × Rx × T
// on the board mesh, textured with what its slot holds (untextured, its coordinates against a
// 16 × 16 image, when the slot is empty or outside 0 … 99). A mesh of fewer than six vertices
// draws nothing: there is no board to write into.
void drawBoards(BoardList& list, const D3DVECTOR& camera, GX_D3D& display, std::span<platform::D3DLVERTEX> vertices,
                std::span<const D3DVECTOR> vertexNormals);

}  // namespace render3d
