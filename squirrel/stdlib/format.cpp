// Each conversion is checked and rebuilt as a bounded printf spec for one number; strings are copied
// by hand, so their NUL bytes survive and their length is unbounded.

#include "squirrel/stdlib/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <type_traits>

#include "squirrel/stdlib/byte_classes.h"

namespace squirrel::stdlib {
namespace {

constexpr int kMaxNumberDigits = 2;  // width and precision stay below 100
constexpr std::string_view kFlags = "-+ #0";

// One conversion as C's printf spells it: "%", the flags, width and precision as written, the letter.
struct Conversion {
    char spec[24];
    size_t specLength = 0;
    bool leftAlign = false;
    bool zeroPadded = false;       // '0' without '-', which overrides it
    bool signOrAlternate = false;  // '+', ' ' or '#'
    int width = 0;
    int precision = -1;
    char letter = 0;

    void add(char c) { spec[specLength++] = c; }
};

// Reads one conversion after its `%` at `pos`; `pos` ends after the conversion letter.
FormatError parseConversion(std::string_view text, size_t& pos, Conversion& conversion) {
    conversion.add('%');
    // Repeated flags mean nothing more to printf, so each is kept once and the spec stays small.
    bool seen[kFlags.size()] = {};
    for (size_t flag; pos < text.size() && (flag = kFlags.find(text[pos])) != std::string_view::npos; ++pos) {
        if (!seen[flag]) conversion.add(text[pos]);
        seen[flag] = true;
    }
    conversion.leftAlign = seen[0];
    conversion.zeroPadded = seen[4] && !seen[0];
    conversion.signOrAlternate = seen[1] || seen[2] || seen[3];
    for (int digits = 0; pos < text.size() && isDigitByte(static_cast<uint8_t>(text[pos])); ++pos) {
        if (++digits > kMaxNumberDigits) return FormatError::kWidthTooLong;
        conversion.width = conversion.width * 10 + (text[pos] - '0');
        conversion.add(text[pos]);
    }
    if (pos < text.size() && text[pos] == '.') {
        conversion.add('.');
        conversion.precision = 0;
        for (int digits = 0; ++pos < text.size() && isDigitByte(static_cast<uint8_t>(text[pos]));) {
            if (++digits > kMaxNumberDigits) return FormatError::kPrecisionTooLong;
            conversion.precision = conversion.precision * 10 + (text[pos] - '0');
            conversion.add(text[pos]);
        }
    }
    if (pos == text.size()) return FormatError::kInvalidFormat;
    conversion.letter = text[pos++];
    conversion.add(conversion.letter);
    conversion.spec[conversion.specLength] = '\0';
    return FormatError::kNone;
}

FormatError argumentError(FormatArgument status, FormatError wrongType) {
    return status == FormatArgument::kMissing ? FormatError::kNotEnoughParameters : wrongType;
}

void appendPadded(std::string& out, std::string_view text, const Conversion& conversion) {
    const size_t width = static_cast<size_t>(conversion.width);
    const size_t padding = width > text.size() ? width - text.size() : 0;
    if (!conversion.leftAlign) out.append(padding, ' ');
    out.append(text);
    if (conversion.leftAlign) out.append(padding, ' ');
}

// The conversions std::to_chars writes exactly as printf does, without printf's cost: no flag but
// '-' and '0' (padding is added here), lower-case letters, for integers no precision, and no
// zero padding of an infinity or NaN (printf pads those with spaces). False otherwise.
template <typename Number>
bool appendConverted(std::string& out, const Conversion& conversion, Number value) {
    if (conversion.signOrAlternate) return false;
    char buffer[256];
    std::to_chars_result end{};
    if constexpr (std::is_floating_point_v<Number>) {
        if (conversion.zeroPadded && !std::isfinite(value)) return false;
        const int precision = conversion.precision >= 0 ? conversion.precision : 6;
        const char letter = conversion.letter;
        if (letter != 'f' && letter != 'e' && letter != 'g') return false;
        const std::chars_format style = letter == 'f'   ? std::chars_format::fixed
                                        : letter == 'e' ? std::chars_format::scientific
                                                        : std::chars_format::general;
        end = std::to_chars(buffer, buffer + sizeof buffer, value, style, precision);
    } else {
        const int base = conversion.letter == 'x' ? 16 : conversion.letter == 'o' ? 8 : 10;
        if (conversion.precision >= 0 || conversion.letter == 'c' || conversion.letter == 'X') return false;
        end = std::to_chars(buffer, buffer + sizeof buffer, value, base);
    }
    if (end.ec != std::errc{}) return false;
    std::string_view text(buffer, end.ptr);
    if (conversion.zeroPadded && text.size() < static_cast<size_t>(conversion.width)) {
        // The zeros go between the sign and the digits.
        const size_t sign = text.front() == '-' ? 1 : 0;
        out.append(text.substr(0, sign));
        out.append(static_cast<size_t>(conversion.width) - text.size(), '0');
        out.append(text.substr(sign));
        return true;
    }
    appendPadded(out, text, conversion);
    return true;
}

// Prints one number as C's printf does. The longest output (a float near 3.4e38 with 99 decimals)
// stays far below the buffer; snprintf would cut it rather than overflow anyway.
template <typename Number>
void appendPrinted(std::string& out, const Conversion& conversion, Number value) {
    if (appendConverted(out, conversion, value)) return;
    char buffer[256];
    const int length = std::snprintf(buffer, sizeof buffer, conversion.spec, value);
    if (length > 0) out.append(buffer, std::min(static_cast<size_t>(length), sizeof buffer - 1));
}

// Takes the next argument with `take` and prints it as a `Printed` (int, unsigned or double).
template <typename Printed, typename Value>
FormatError appendNumber(const Conversion& conversion, FormatArguments& arguments,
                         FormatArgument (FormatArguments::*take)(Value&), FormatError wrongType, std::string& out) {
    Value value{};
    const FormatArgument status = (arguments.*take)(value);
    if (status != FormatArgument::kOk) return argumentError(status, wrongType);
    appendPrinted(out, conversion, static_cast<Printed>(value));
    return FormatError::kNone;
}

FormatError appendConversion(const Conversion& conversion, FormatArguments& arguments, std::string& out) {
    switch (conversion.letter) {
        case 'd':
        case 'i':
        case 'c':
            return appendNumber<int>(conversion, arguments, &FormatArguments::nextInteger,
                                     FormatError::kIntegerExpected, out);
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            return appendNumber<unsigned>(conversion, arguments, &FormatArguments::nextInteger,
                                          FormatError::kIntegerExpected, out);
        case 'e':
        case 'E':
        case 'f':
        case 'g':
        case 'G':
            return appendNumber<double>(conversion, arguments, &FormatArguments::nextFloat, FormatError::kFloatExpected,
                                        out);
        case 's': {
            std::string_view value;
            const FormatArgument status = arguments.nextString(value);
            if (status != FormatArgument::kOk) return argumentError(status, FormatError::kStringExpected);
            if (conversion.precision >= 0) value = value.substr(0, static_cast<size_t>(conversion.precision));
            appendPadded(out, value, conversion);
            return FormatError::kNone;
        }
        default:
            return FormatError::kInvalidFormat;
    }
}

}  // namespace

std::string_view formatErrorText(FormatError error) {
    switch (error) {
        case FormatError::kNone:
            return {};
        case FormatError::kInvalidFormat:
            return "invalid format";
        case FormatError::kWidthTooLong:
            return "width format too long";
        case FormatError::kPrecisionTooLong:
            return "precision format too long";
        case FormatError::kNotEnoughParameters:
            return "not enough paramters for the given format string";
        case FormatError::kIntegerExpected:
            return "integer expected for the specified format";
        case FormatError::kFloatExpected:
            return "float expected for the specified format";
        case FormatError::kStringExpected:
            return "string expected for the specified format";
    }
    return {};
}

FormatError format(std::string_view formatString, FormatArguments& arguments, std::string& out) {
    size_t pos = 0;
    while (pos < formatString.size()) {
        const size_t percent = formatString.find('%', pos);
        if (percent == std::string_view::npos) {
            out.append(formatString.substr(pos));
            break;
        }
        out.append(formatString.substr(pos, percent - pos));
        pos = percent + 1;
        if (pos < formatString.size() && formatString[pos] == '%') {
            out += '%';
            ++pos;
            continue;
        }
        // A conversion with no argument left is reported as such before its spelling is checked.
        if (!arguments.hasNext()) return FormatError::kNotEnoughParameters;
        Conversion conversion;
        if (const FormatError error = parseConversion(formatString, pos, conversion); error != FormatError::kNone) {
            return error;
        }
        if (const FormatError error = appendConversion(conversion, arguments, out); error != FormatError::kNone) {
            return error;
        }
    }
    return FormatError::kNone;
}

}  // namespace squirrel::stdlib
