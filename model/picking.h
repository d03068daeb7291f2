#pragma once
// Picking: which polygon object a ray from the mouse meets first. Every handle holding a model is
// tested with its slot's collision shape, placed at the handle's position and turned by
// RotX × RotY × RotZ of its rotation (the other order from the one drawing and the move checks
// use).

#include <cstdint>

#include "model/object_tables.h"
#include "platform/device3d/d3d_types.h"

namespace model {

// What picking found: the handle hit, the offset from the hit point to the object's position and the
// hit's distance from the camera; when nothing was hit, handle -1 with (0, 0, 0) and 1000.
struct ObjectPick {
    std::int32_t handle = -1;
    D3DVECTOR offset{};
    float distance = 1000.0f;
};

// Tests the segment nearPoint → farPoint against handles 0 … 599 in order. The hit nearest to
// nearPoint wins (not farther than 1000 from it); on equal distances the lower handle stays. Each
// tested shape keeps the placement written here until the next test rewrites it.
ObjectPick pickObject(const HandleTable& handles, SlotTable& slots, const D3DVECTOR& nearPoint,
                      const D3DVECTOR& farPoint, const D3DVECTOR& camera);

}  // namespace model
