#pragma once
// The blob library's global number helpers: swap2, swap4 and swapfloat reverse byte order, castf2i
// and casti2f reinterpret the 32 bits of a float as an integer and back. The VM converts an integer
// argument to float for swapfloat/castf2i and a float argument to integer for the others, as for any
// number argument, and raises "parameter 1 has an invalid type ..." for anything else.

#include <cstdint>

namespace squirrel::stdlib {

// Swaps the two low bytes of `value` taken as a signed 16-bit number, without cutting the result to
// 16 bits, as the reference does: swap2(0x1234) is 0x123412, swap2(0x12345678) is 0x567856.
int32_t swap2(int32_t value);
int32_t swap4(int32_t value);
float swapfloat(float value);
int32_t castf2i(float value);
float casti2f(int32_t value);

}  // namespace squirrel::stdlib
