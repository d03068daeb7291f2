#pragma once
// The one projection the engine draws with, set when the device is made and again by the
// application's start-up: a vertical field of view of 20 degrees (in radians), the aspect the
// perspective builder multiplies x by (height / width of a 4:3 picture), near and far planes.

namespace render3d {

inline constexpr float kFieldOfView = 0.3490658f;
inline constexpr float kAspect = 0.75f;
inline constexpr float kNearPlane = 1.0f;
inline constexpr float kFarPlane = 1000.0f;

}  // namespace render3d
