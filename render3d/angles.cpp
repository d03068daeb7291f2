/*
 * Wraps angles and turns horizontal directions into yaw, using the engine's rounded turn
 * constants.
 */
#include "render3d/angles.h"

#include <cmath>

namespace render3d {

namespace {

constexpr float kTurn = 6.28f;
constexpr float kQuarterTurn = 1.57f;
constexpr float kHalfTurn = 3.14f;

}  // namespace

float wrapAngle(float a) {
    if (a < 0.0f) a += kTurn;
    if (a >= kTurn) a -= kTurn;
    return a;
}

float headingYaw(float dx, float dz) {
    float h;
    if (dx != 0.0f) {
        h = static_cast<float>(std::atan2(static_cast<double>(dz), static_cast<double>(dx))) + kQuarterTurn;
    } else {
        // A zero direction lands here and gets 3.14, like +Z.
        h = dz < 0.0f ? 0.0f : kHalfTurn;
    }
    return wrapAngle(kTurn - h);
}

}  // namespace render3d
