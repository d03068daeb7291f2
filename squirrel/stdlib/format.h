#pragma once
// The string library's `format(formatstr, ...)`: printf conversions over Squirrel's 32-bit integers
// and floats. A conversion is `%` [flags -+ #0] [width] [.precision] and one of d i u o x X c (an
// integer), e E f g G (a float, printed as C prints that float converted to double) or s (a string;
// its bytes are copied as they are, NUL bytes included); `%%` is a percent sign. Width and precision
// have at most two digits, and there are no `*` or length modifiers, so no output can run away.
// Arguments beyond those the format uses are ignored.
//
// To bind it, the VM supplies a FormatArguments over the call's arguments after the format string
// (an integer where a float is asked is converted to float and a float where an integer is asked to
// integer, as the VM converts numbers; anything else is kWrongType), raises formatErrorText() as the
// runtime error when format() returns an error, and checks itself that a format string was given
// ("wrong number of parameters", "parameter 1 has an invalid type ...").

#include <cstdint>
#include <string>
#include <string_view>

namespace squirrel::stdlib {

enum class FormatArgument : uint8_t { kOk, kMissing, kWrongType };

// The arguments of one format() call, taken in order.
class FormatArguments {
public:
    virtual bool hasNext() const = 0;
    virtual FormatArgument nextInteger(int32_t& value) = 0;
    virtual FormatArgument nextFloat(float& value) = 0;
    virtual FormatArgument nextString(std::string_view& value) = 0;

protected:
    ~FormatArguments() = default;
};

enum class FormatError : uint8_t {
    kNone,
    kInvalidFormat,
    kWidthTooLong,
    kPrecisionTooLong,
    kNotEnoughParameters,
    kIntegerExpected,
    kFloatExpected,
    kStringExpected,
};

// The message a script sees for an error.
std::string_view formatErrorText(FormatError error);

// Appends the formatted text to `out` (left partly written on error).
FormatError format(std::string_view formatString, FormatArguments& arguments, std::string& out);

}  // namespace squirrel::stdlib
