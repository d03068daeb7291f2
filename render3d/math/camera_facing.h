#pragma once
// The turn that makes a thing at a position face the camera, as objects and boards compute it: a
// yaw from the horizontal direction, then a pitch in the plane that yaw turns to, both converted to
// degrees with π taken as 3.14 (so a full turn is about 359.9 degrees).

#include "render3d/math/vectors.h"

namespace render3d {

struct CameraFacing {
    float rx, ry;  // degrees; rx is in (0, 360], 360 for a thing level with the camera
};

CameraFacing lookAtCameraAngles(const D3DVECTOR& position, const D3DVECTOR& camera);

}  // namespace render3d
