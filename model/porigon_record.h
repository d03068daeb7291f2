#pragma once
// The native record of a PorigonManager script instance: a handle on one polygon object, saying what
// the object manager places, turns, animates and colours. Each instance owns one, made with these
// defaults; the manager's bodies act on it. Scripts see the members as plain fields, in this order
// after the hidden state.

#include <cstdint>

namespace model {

struct PorigonRecord {
    // Hidden state: the placement as of the last `update`, and the point `checkHit` found.
    float previousX = 0, previousY = 0, previousZ = 0;
    float previousRx = 0, previousRy = 0, previousRz = 0;
    float hitX = 0, hitY = 0, hitZ = 0;

    std::int32_t index = -1;  // the object handle, 0 … 599
    float x = 0, y = 0, z = 0;
    float rx = 0, ry = 0, rz = 0;  // degrees
    std::int32_t animeIndex = 0;
    float animeFrame = 0;
    bool isAlpha = false;
    bool isMask = false;
    bool isObst = true;
    float scaleX = 1, scaleY = 1, scaleZ = 1;
    float colorR = 1, colorG = 1, colorB = 1, colorA = 1;
    bool isSetColor = false;
};

}  // namespace model
