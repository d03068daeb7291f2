#pragma once
// The engine's scalar math: sine, cosine and square root computed by the C library in double
// precision and rounded once to float, so results match on every platform; angles with the engine's
// own constants (a turn is 6.28 and a quarter turn 1.57, not 2π and π / 2, so results match the
// originals to the last digit); and the degree table, with the sine and cosine of each of its
// entries computed once.

#include <array>
#include <cstdint>

namespace render3d {

float floatSin(float a);
float floatCos(float a);
float floatSqrt(float a);

// Adds 6.28 once when a < 0, then subtracts 6.28 once when the result is ≥ 6.28: only angles within
// one turn of [0, 6.28) come out inside it (13 stays 6.72).
float wrapAngle(float a);

// Yaw in radians for the horizontal direction (dx, dz): +Z gives 3.14, −Z gives 0, +X gives 4.71.
float headingYaw(float dx, float dz);

// Radians of each whole degree, entry i = i × 3.1415927 / 180 in float: the engine turns stored
// angles into whole degrees and looks them up here instead of converting each one.
using DegreeTable = std::array<float, 360>;

const DegreeTable& degreeTable();

// v truncated toward zero into out; false for NaN and values beyond the int range, whose truncation
// C++ leaves undefined.
inline bool truncatedToInt(float v, std::int32_t& out) {
    if (!(v >= -2147483648.0f && v < 2147483648.0f)) return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

// An angle in degrees as the engine turns it into a whole degree for the table: truncated toward
// zero, then reduced modulo 360 into 0 … 359. NaN and angles beyond the int range (whose truncation
// C++ leaves undefined) count as 0.
int wholeDegree(float degrees);

struct SineCosine {
    float sine, cosine;
};
// floatSin and floatCos of every degree table entry: a rotation built from here has the same bits as
// one built from the entry's radians, without the two library calls.
const std::array<SineCosine, 360>& degreeSineCosine();

}  // namespace render3d
