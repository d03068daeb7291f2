/*
 * Converts text to int32, double and float. Leading C whitespace is skipped, then a sign is read,
 * then as many characters as form a number. Text that starts with no number gives 0.
 */
#include "model/c_numbers.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>

namespace model {
namespace {

bool isCSpace(char c) {
    // This is the C locale's whitespace set: space, tab, newline, vertical tab, form feed and
    // carriage return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view skipSpace(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isCSpace(text[i])) ++i;
    return text.substr(i);
}

}  // namespace

std::int32_t textToInt(std::string_view text) {
    text = skipSpace(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    // The limit is 2147483648. Values saturate there, so "-99999999999" gives -2147483648 and
    // "99999999999" gives 2147483647.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        if (value > kLimit) value = kLimit;
    }
    if (negative) return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(value == kLimit ? kLimit - 1 : value);
}

double textToDouble(std::string_view text) {
    text = skipSpace(text);
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && digits[0] == '+') {
        digits.remove_prefix(1);
    } else if (!digits.empty() && digits[0] == '-') {
        negative = true;
        digits.remove_prefix(1);
    }
    // Hexadecimal text goes to strtod, because from_chars does not accept a "0x" prefix.
    const bool hexadecimal = digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    // A second sign ("+-1", "--1") is no number to strtod.
    if (!hexadecimal && !digits.empty() && digits[0] != '+' && digits[0] != '-') {
        double value = 0;
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (result.ec == std::errc{}) return negative ? -value : value;
        // Results out of range fall through to strtod, which reports overflow as ±HUGE_VAL.
        if (result.ec == std::errc::invalid_argument) return 0;
    } else if (!hexadecimal) {
        return 0;
    }
    // strtod needs a NUL-terminated string, and this copy still includes the sign.
    const std::string copy(text);
    return std::strtod(copy.c_str(), nullptr);
}

float textToFloat(std::string_view text) {
    // IEEE rounding: a double beyond float's range becomes an infinity.
    return static_cast<float>(textToDouble(text));
}

}  // namespace model
