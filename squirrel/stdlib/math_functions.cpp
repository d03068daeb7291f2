// The C library's single-precision functions (sinf, atan2f, ...): what the original's float build calls,
// so that the last digits agree.

#include "squirrel/stdlib/math_functions.h"

#include <math.h>

#include <cstdlib>

namespace squirrel::stdlib {

int32_t abs(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    // Negating in unsigned arithmetic wraps instead of overflowing: 0x80000000 negates to itself
    // and casts back to -2147483648.
    return static_cast<int32_t>(value < 0 ? 0u - bits : bits);
}

// Each float wrapper below forwards to the C library's single-precision function, so NaN,
// infinities and domain errors follow that library.
float fabs(float value) {
    return ::fabsf(value);
}
float sqrt(float value) {
    return ::sqrtf(value);
}
float sin(float value) {
    return ::sinf(value);
}
float cos(float value) {
    return ::cosf(value);
}
float tan(float value) {
    return ::tanf(value);
}
float asin(float value) {
    return ::asinf(value);
}
float acos(float value) {
    return ::acosf(value);
}
float atan(float value) {
    return ::atanf(value);
}
float atan2(float y, float x) {
    return ::atan2f(y, x);
}
float exp(float value) {
    return ::expf(value);
}
float log(float value) {
    return ::logf(value);
}
float log10(float value) {
    return ::log10f(value);
}
float pow(float base, float exponent) {
    return ::powf(base, exponent);
}
float floor(float value) {
    return ::floorf(value);
}
float ceil(float value) {
    return ::ceilf(value);
}

int32_t rand() {
    // Reads the C library's process-wide generator, so any other std::rand caller shares its
    // sequence; results lie in 0..RAND_MAX.
    return std::rand();
}
void srand(int32_t seed) {
    // A negative seed converts modulo 2^N: -1 seeds as the largest unsigned value.
    std::srand(static_cast<unsigned>(seed));
}

}  // namespace squirrel::stdlib
