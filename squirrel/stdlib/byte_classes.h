#pragma once
// The character classes of the C library in the "C" locale (isspace, isalpha, ...), as the string
// library sees a byte: bytes 0x80-0xFF belong to no class. Shared by the regular expressions (\s, \d,
// ...) and strip; independent of the process locale, so a script's results never change with it.

#include <cstdint>

namespace squirrel::stdlib {

constexpr bool isSpaceByte(uint8_t c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
constexpr bool isDigitByte(uint8_t c) {
    return c >= '0' && c <= '9';
}
constexpr bool isLowerByte(uint8_t c) {
    return c >= 'a' && c <= 'z';
}
constexpr bool isUpperByte(uint8_t c) {
    return c >= 'A' && c <= 'Z';
}
constexpr bool isAlphaByte(uint8_t c) {
    return isLowerByte(c) || isUpperByte(c);
}
constexpr bool isAlnumByte(uint8_t c) {
    return isAlphaByte(c) || isDigitByte(c);
}
constexpr bool isHexDigitByte(uint8_t c) {
    return isDigitByte(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
constexpr bool isControlByte(uint8_t c) {
    return c < 0x20 || c == 0x7F;
}
constexpr bool isPunctuationByte(uint8_t c) {
    return c > 0x20 && c < 0x7F && !isAlnumByte(c);
}

}  // namespace squirrel::stdlib
