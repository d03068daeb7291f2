#include "render3d/math/camera_facing.h"

#include <cmath>

#include "render3d/math/matrices.h"
#include "render3d/math/scalars.h"

namespace render3d {

namespace {

constexpr float kDegreesPerHalfTurn = 180.0f;
constexpr float kHalfTurn = 3.14f;

}  // namespace

CameraFacing lookAtCameraAngles(const D3DVECTOR& position, const D3DVECTOR& camera) {
    const D3DVECTOR d{position.x - camera.x, position.y - camera.y, position.z - camera.z};
    const float h = headingYaw(d.x, d.z);
    // The direction's length in the vertical plane the yaw turns to: its dot product with the
    // third row of that turn.
    const D3DMATRIX yaw = buildRotationY(h);
    const float g = dotProduct(d, {yaw._31, yaw._32, yaw._33});
    const float p = wrapAngle(-static_cast<float>(std::atan2(static_cast<double>(d.y), static_cast<double>(-g))));
    return {360.0f - p * kDegreesPerHalfTurn / kHalfTurn, h * kDegreesPerHalfTurn / kHalfTurn};
}

}  // namespace render3d
