#pragma once
// The math library over Squirrel's 32-bit numbers: each float function computes in double with the C
// library and rounds the result to float, as the reference did (so sin(PI) is -8.74228e-08 and
// sqrt(-1) a negative NaN); rand and srand are the C library's own generator, RAND_MAX its bound.
// The names are the script names. The VM converts number arguments (an integer to float for the
// float functions, a float to integer for abs and srand), checks the argument count and types
// ("wrong number of parameters", "parameter N has an invalid type ..."), and binds kPi as PI and
// kRandMax as RAND_MAX.

#include <cstdint>
#include <cstdlib>

namespace squirrel::stdlib {

constexpr float kPi = 3.14159265358979323846f;
constexpr int32_t kRandMax = RAND_MAX;

// The integer absolute value; abs(-2147483648) stays -2147483648, as the reference's did.
int32_t abs(int32_t value);
float fabs(float value);
float sqrt(float value);
float sin(float value);
float cos(float value);
float tan(float value);
float asin(float value);
float acos(float value);
float atan(float value);
// C's atan2: the angle of the point (x, y) given as atan2(y, x).
float atan2(float y, float x);
float exp(float value);
float log(float value);
float log10(float value);
float pow(float base, float exponent);
float floor(float value);
float ceil(float value);
int32_t rand();
void srand(int32_t seed);

}  // namespace squirrel::stdlib
