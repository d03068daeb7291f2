/*
 * Computes sine, cosine and square root in double through the C library, rounding each result once
 * to float.
 */
#include "render3d/float_math.h"

#include <cmath>

namespace render3d {

float floatSin(float a) {
    return static_cast<float>(std::sin(static_cast<double>(a)));
}

float floatCos(float a) {
    return static_cast<float>(std::cos(static_cast<double>(a)));
}

float floatSqrt(float a) {
    return static_cast<float>(std::sqrt(static_cast<double>(a)));
}

}  // namespace render3d
