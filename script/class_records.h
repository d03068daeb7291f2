#pragma once
// The native records of the two script classes: each PorigonManager and BoardManager instance owns
// one, made with these defaults when the instance is made and copied with it when it is cloned.
// Scripts see the members as plain fields; the records name engine slots by number (`index`, the
// object handle; `textureIndex`, the texture slot) and never refer to each other.

#include "model/porigon_record.h"
#include "render3d/boards.h"

namespace script {

// A handle on one polygon object; the object manager's bodies act on it.
using model::PorigonRecord;

// A textured board in the 3D world; invisible until its scale is set.
using render3d::BoardRecord;

}  // namespace script
