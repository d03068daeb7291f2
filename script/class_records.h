#pragma once
// The native records of the two script classes: each PorigonManager and BoardManager instance owns
// one, made with these defaults when the instance is made and copied with it when it is cloned.
// Scripts see the members as plain fields; the records name engine slots by number (`index`, the
// object handle; `textureIndex`, the texture slot) and never refer to each other.

#include <cstdint>

#include "model/porigon_record.h"

namespace script {

// A handle on one polygon object; the object manager's bodies act on it.
using model::PorigonRecord;

// A textured board in the 3D world; invisible until its scale is set.
struct BoardRecord {
    float rote = 0;  // degrees about the board's own Z axis
    int32_t textureIndex = -1;
    float x = 0, y = 0, z = 0;
    float rx = 0, ry = 0, rz = 0;  // degrees
    float top = 0, left = 0, bottom = 0, right = 0;
    float scaleX = 0, scaleY = 0, scaleZ = 0;
    float colorR = 1, colorG = 1, colorB = 1, colorA = 1;
    int32_t effectType = 0;
};

}  // namespace script
