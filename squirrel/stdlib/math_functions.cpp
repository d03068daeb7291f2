// Double-precision C library calls rounded to float, the way the reference's float build computed.

#include "squirrel/stdlib/math_functions.h"

#include <cmath>

namespace squirrel::stdlib {

int32_t abs(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    return static_cast<int32_t>(value < 0 ? 0u - bits : bits);
}

float fabs(float value) {
    return static_cast<float>(std::fabs(double{value}));
}
float sqrt(float value) {
    return static_cast<float>(std::sqrt(double{value}));
}
float sin(float value) {
    return static_cast<float>(std::sin(double{value}));
}
float cos(float value) {
    return static_cast<float>(std::cos(double{value}));
}
float tan(float value) {
    return static_cast<float>(std::tan(double{value}));
}
float asin(float value) {
    return static_cast<float>(std::asin(double{value}));
}
float acos(float value) {
    return static_cast<float>(std::acos(double{value}));
}
float atan(float value) {
    return static_cast<float>(std::atan(double{value}));
}
float atan2(float y, float x) {
    return static_cast<float>(std::atan2(double{y}, double{x}));
}
float exp(float value) {
    return static_cast<float>(std::exp(double{value}));
}
float log(float value) {
    return static_cast<float>(std::log(double{value}));
}
float log10(float value) {
    return static_cast<float>(std::log10(double{value}));
}
float pow(float base, float exponent) {
    return static_cast<float>(std::pow(double{base}, double{exponent}));
}
float floor(float value) {
    return static_cast<float>(std::floor(double{value}));
}
float ceil(float value) {
    return static_cast<float>(std::ceil(double{value}));
}

int32_t rand() {
    return std::rand();
}
void srand(int32_t seed) {
    std::srand(static_cast<unsigned>(seed));
}

}  // namespace squirrel::stdlib
