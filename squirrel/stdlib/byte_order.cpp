// Bit-exact helpers: std::bit_cast for the casts, unsigned arithmetic for the swaps.

#include "squirrel/stdlib/byte_order.h"

#include <bit>

namespace squirrel::stdlib {

int32_t swap2(int32_t value) {
    const auto low16 = static_cast<uint16_t>(value);
    // Sign-extending the low half before the shift carries its sign into the upper bits: low16
    // 0x80FF widens to 0xFFFF80FF, shifts to 0xFF80FF00 and ORs with 0x80 to give 0xFF80FF80.
    const auto widened = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(low16)));
    return static_cast<int32_t>((widened << 8) | (low16 >> 8));
}

int32_t swap4(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    // Unsigned shifts bring in zeros, so 0x80000001 becomes 0x01000080 with no sign bits spread.
    return static_cast<int32_t>((bits >> 24) | ((bits >> 8) & 0xFF00u) | ((bits << 8) & 0xFF0000u) | (bits << 24));
}

float swapfloat(float value) {
    return casti2f(swap4(castf2i(value)));
}

int32_t castf2i(float value) {
    return std::bit_cast<int32_t>(value);
}

float casti2f(int32_t value) {
    return std::bit_cast<float>(value);
}

}  // namespace squirrel::stdlib
