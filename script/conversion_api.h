#pragma once
// The scripts' screen conversions and picking (convert3Dto2D, convert2Dto3D, findNearMousePos): each
// works from the shell's camera and mouse and leaves what it found in the shell's conversion
// results, which the getters read.

#include <cstdint>

#include "engine/game.h"
#include "model/object_manager.h"

namespace script {

// True and the screen point when (x, y, z) projects into the view, else false and (0, 0).
bool convert3Dto2D(engine::GameShell& shell, float x, float y, float z);
// The world point at screen point (sx, sy) and depth; always true.
bool convert2Dto3D(engine::GameShell& shell, std::int32_t sx, std::int32_t sy, float depth);
// The handle of the object the mouse ray (depth 0.25 to 1000) meets first, or -1; the world point
// is left at the ray's far end.
std::int32_t findNearMousePos(engine::GameShell& shell, model::ObjectManager& objects);

}  // namespace script
