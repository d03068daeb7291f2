#pragma once
// Angle helpers with the engine's own constants: a turn is 6.28 and a quarter turn 1.57, not 2π and
// π / 2, so results match the originals to the last digit.

namespace render3d {

// Adds 6.28 once when a < 0, then subtracts 6.28 once when the result is ≥ 6.28: only angles within
// one turn of [0, 6.28) come out inside it (13 stays 6.72).
float wrapAngle(float a);

// Yaw in radians for the horizontal direction (dx, dz): +Z gives 3.14, −Z gives 0, +X gives 4.71.
float headingYaw(float dx, float dz);

}  // namespace render3d
