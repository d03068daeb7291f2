/*
 * Converts between world points and the 640 × 480 screen for one camera. convert3Dto2D multiplies
 * the point, as a row vector, through the product of a look-at view and the projection, divides by
 * w, and maps the −1 … 1 range to pixels with y flipped. convert2Dto3D works the other way without
 * a projection matrix: it rebuilds the camera's turn from yaw and pitch, scales the screen offsets
 * by depth and the tangent of half the field of view, and rotates that camera-space point back
 * into the world.
 */
#include "render3d/screen_conversions.h"

#include <cmath>

#include "render3d/math/matrices.h"
#include "render3d/math/scalars.h"

namespace render3d {

namespace {

constexpr float kScreenHalfWidth = 320.0f;
constexpr float kScreenHalfHeight = 240.0f;
constexpr float kScreenWidth = 640.0f;
constexpr float kScreenHeight = 480.0f;
// Half the field of view, in the double the tangent was taken of.
constexpr double kHalfFieldOfView = 0.1745329052209854;

}  // namespace

std::optional<ScreenPoint> convert3Dto2D(const D3DVECTOR& point, const D3DVECTOR& camera, const D3DVECTOR& target,
                                         const D3DMATRIX& frameView) {
    D3DMATRIX view = frameView;
    buildLookAtMatrix(view, camera, target, {0.0f, 1.0f, 0.0f});  // leaves frameView when refused
    D3DMATRIX projection;
    buildPerspectiveMatrix(projection, kFieldOfView, kAspect, kNearPlane, kFarPlane);
    const D3DMATRIX m = multiplyMatrix(view, projection);
    // With row vectors the fourth column of the product gives w.
    const float w = point.x * m._14 + point.y * m._24 + point.z * m._34 + m._44;
    const float x = (point.x * m._11 + point.y * m._21 + point.z * m._31 + m._41) / w;
    const float y = (point.x * m._12 + point.y * m._22 + point.z * m._32 + m._42) / w;
    // NaN fails these too.
    if (!(x >= -1.0f && x <= 1.0f && y >= -1.0f && y <= 1.0f)) return std::nullopt;
    // For example x = 0.5 and y = 0.5 give (480, 120); the casts truncate toward zero.
    return ScreenPoint{static_cast<std::int32_t>(x * kScreenHalfWidth + kScreenHalfWidth),
                       static_cast<std::int32_t>(kScreenHalfHeight - y * kScreenHalfHeight)};
}

D3DVECTOR convert2Dto3D(std::int32_t sx, std::int32_t sy, float depth, const D3DVECTOR& camera,
                        const D3DVECTOR& target) {
    const D3DVECTOR d{camera.x - target.x, camera.y - target.y, camera.z - target.z};
    const float yaw = headingYaw(d.x, d.z);
    const D3DMATRIX turn = buildRotationY(yaw);
    // g is d projected onto turn's third row, plus turn._34. The pitch is then the angle of d.y
    // against −g, passed through wrapAngle.
    const float g = dotProduct(d, {turn._31, turn._32, turn._33}) + turn._34;
    const float pitch = wrapAngle(static_cast<float>(std::atan2(static_cast<double>(d.y), static_cast<double>(-g))));
    const D3DMATRIX rotation = multiplyMatrix(buildRotationX(pitch), turn);
    // k is the half-height of the view at unit depth; x is further widened by the 640 / 480
    // aspect.
    const auto k = static_cast<float>(std::tan(kHalfFieldOfView));
    const float x =
        depth * k * ((static_cast<float>(sx) - kScreenHalfWidth) / kScreenHalfWidth) * kScreenWidth / kScreenHeight;
    // Dividing by −kScreenHalfHeight flips screen y, so row 0 maps to +depth·k and row 480 to
    // −depth·k; for example sy = 120 gives 0.5·depth·k.
    const float y = depth * ((static_cast<float>(sy) - kScreenHalfHeight) / -kScreenHalfHeight) * k;
    // The camera-space point (x, y, depth) is turned into world axes, then offset by the camera's
    // position.
    const D3DVECTOR q = transformPoint({x, y, depth}, rotation);
    return {q.x + camera.x, q.y + camera.y, q.z + camera.z};
}

}  // namespace render3d
