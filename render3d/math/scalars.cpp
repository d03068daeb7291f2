/*
 * Provides the engine's angle helpers and its degree tables. The radians table is built at compile
 * time. The sine and cosine table is filled from it on the first call, so both use the same radian
 * values.
 */
#include "render3d/math/scalars.h"

#include <cmath>
#include <cstdint>

namespace render3d {

namespace {

constexpr float kTurn = 6.28f;
constexpr float kQuarterTurn = 1.57f;
constexpr float kHalfTurn = 3.14f;

constexpr DegreeTable makeDegreeTable() {
    DegreeTable table{};
    // Uses 3.1415927 rather than the 3.14-based turn constants above.
    for (int i = 0; i < 360; ++i) table[i] = static_cast<float>(i) * 3.1415927f / 180.0f;
    return table;
}

constexpr DegreeTable kDegreeTable = makeDegreeTable();

}  // namespace

float floatSin(float a) {
    return static_cast<float>(std::sin(static_cast<double>(a)));
}

float floatCos(float a) {
    return static_cast<float>(std::cos(static_cast<double>(a)));
}

float floatSqrt(float a) {
    return static_cast<float>(std::sqrt(static_cast<double>(a)));
}

float wrapAngle(float a) {
    if (a < 0.0f) a += kTurn;
    if (a >= kTurn) a -= kTurn;
    return a;
}

float headingYaw(float dx, float dz) {
    float h;
    if (dx != 0.0f) {
        // For +X (dx 1, dz 0), atan2 gives 0, h = 1.57, and 6.28 − 1.57 = 4.71.
        h = static_cast<float>(std::atan2(static_cast<double>(dz), static_cast<double>(dx))) + kQuarterTurn;
    } else {
        // dx exactly 0 skips atan2. −Z gives 6.28 − 0, which wraps to 0; +Z (and dz 0) gives 6.28
        // − 3.14 = 3.14.
        h = dz < 0.0f ? 0.0f : kHalfTurn;
    }
    return wrapAngle(kTurn - h);
}

const DegreeTable& degreeTable() {
    return kDegreeTable;
}

int wholeDegree(float degrees) {
    std::int32_t whole = 0;
    if (!truncatedToInt(degrees, whole)) return 0;
    // C++ % keeps the dividend's sign: −30 stays −30 here and becomes 330.
    const int degree = whole % 360;
    return degree < 0 ? degree + 360 : degree;
}

const std::array<SineCosine, 360>& degreeSineCosine() {
    static const std::array<SineCosine, 360> table = [] {
        std::array<SineCosine, 360> values{};
        for (int i = 0; i < 360; ++i) values[i] = {floatSin(kDegreeTable[i]), floatCos(kDegreeTable[i])};
        return values;
    }();
    return table;
}

}  // namespace render3d
