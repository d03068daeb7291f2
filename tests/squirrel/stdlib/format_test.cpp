// format() against the results of the reference interpreter (the string_format script of the
// Squirrel corpus): conversions, flags, 32-bit float printing and the error texts.

#include "squirrel/stdlib/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "tests/support/test_cases.h"

namespace squirrel::stdlib {
namespace {

// Stands for a script value of no number or string kind, such as null.
struct Null {};
using Argument = std::variant<int32_t, float, std::string, Null>;

// Script values as the VM hands them over: numbers convert to the asked kind, nothing else does.
class ListArguments final : public FormatArguments {
public:
    // Hands the values out in order; each next call takes one value even when it answers
    // kWrongType, and once the values run out it answers kMissing.
    explicit ListArguments(std::vector<Argument> values) : values_(std::move(values)) {}
    bool hasNext() const override { return next_ < values_.size(); }
    FormatArgument nextInteger(int32_t& value) override {
        if (!hasNext()) return FormatArgument::kMissing;
        const Argument& a = values_[next_++];
        // Floats are cut toward zero, so "%d" of 3.99f gives "3" and "%c" of 66.0f gives "B";
        // strings and Null are refused.
        if (const auto* i = std::get_if<int32_t>(&a))
            value = *i;
        else if (const auto* f = std::get_if<float>(&a))
            value = static_cast<int32_t>(*f);
        else
            return FormatArgument::kWrongType;
        return FormatArgument::kOk;
    }
    FormatArgument nextFloat(float& value) override {
        if (!hasNext()) return FormatArgument::kMissing;
        const Argument& a = values_[next_++];
        // Integers widen to float, as in "%f" of 2 giving "2.000000".
        if (const auto* i = std::get_if<int32_t>(&a))
            value = static_cast<float>(*i);
        else if (const auto* f = std::get_if<float>(&a))
            value = *f;
        else
            return FormatArgument::kWrongType;
        return FormatArgument::kOk;
    }
    FormatArgument nextString(std::string_view& value) override {
        if (!hasNext()) return FormatArgument::kMissing;
        // Only strings pass here; a number under %s is refused.
        const auto* s = std::get_if<std::string>(&values_[next_++]);
        if (s == nullptr) return FormatArgument::kWrongType;
        value = *s;
        return FormatArgument::kOk;
    }

private:
    std::vector<Argument> values_;
    size_t next_ = 0;
};

struct FormatCase {
    const char* format;
    std::vector<Argument> arguments;
    std::string expected;  // the text, or "ERR " and the error
};

// gtest finds this PrintTo by argument-dependent lookup and uses it to show a failing case as its
// format, its arguments and its expected text.
void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << testing_support::quoted(c.format) << " of (";
    const char* separator = "";
    for (const Argument& a : c.arguments) {
        *out << separator;
        separator = ", ";
        if (const auto* i = std::get_if<int32_t>(&a)) {
            *out << *i;
        } else if (const auto* f = std::get_if<float>(&a)) {
            *out << *f << "f";
        } else if (const auto* s = std::get_if<std::string>(&a)) {
            *out << testing_support::quoted(*s);
        } else {
            *out << "null";
        }
    }
    *out << ") gives " << testing_support::quoted(c.expected);
}

// Folds success and failure into one string, so each case lists either the output or "ERR "
// followed by formatErrorText's text.
std::string formatted(std::string_view text, std::vector<Argument> arguments) {
    ListArguments list(std::move(arguments));
    std::string out;
    const FormatError error = format(text, list, out);
    return error == FormatError::kNone ? out : "ERR " + std::string(formatErrorText(error));
}

class FormatConversions : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatConversions, PrintLikeTheReference) {
    EXPECT_EQ(formatted(GetParam().format, GetParam().arguments), GetParam().expected) << GetParam().format;
}

const float kInfinity = std::numeric_limits<float>::infinity();

// Some of these results are easy to misread: %.0f rounds halves to even (2.5 gives "2", 3.5 gives
// "4"); the 0 flag is ignored for inf and when '-' is given; a width narrower than the digits does
// not cut them (%03d of 12345); floats print their exact 32-bit value (1e20f, and %.10f of 0.1f);
// extra arguments are ignored; a three-digit width or a four-digit precision is an error.
INSTANTIATE_TEST_SUITE_P(
    Corpus, FormatConversions,
    testing::Values(
        FormatCase{"%d", {42}, "42"}, FormatCase{"%i", {-42}, "-42"}, FormatCase{"%d", {3.99f}, "3"},
        FormatCase{"%d", {int32_t{0x7fffffff}}, "2147483647"}, FormatCase{"%d", {INT32_MIN}, "-2147483648"},
        FormatCase{"%u", {-1}, "4294967295"}, FormatCase{"%s", {"text"}, "text"},
        FormatCase{"%10s", {"right"}, "     right"}, FormatCase{"%-10s", {"left"}, "left      "},
        FormatCase{"%.3s", {"truncate"}, "tru"}, FormatCase{"%f", {3.14159f}, "3.141590"},
        FormatCase{"%f", {2}, "2.000000"}, FormatCase{"%.2f", {3.14159f}, "3.14"}, FormatCase{"%.0f", {2.5f}, "2"},
        FormatCase{"%.0f", {3.5f}, "4"}, FormatCase{"%8.3f", {-1.5f}, "  -1.500"},
        FormatCase{"%-8.3f", {1.5f}, "1.500   "}, FormatCase{"%+d", {5}, "+5"}, FormatCase{"%+.1f", {5.0f}, "+5.0"},
        FormatCase{"% d", {5}, " 5"}, FormatCase{"%5d", {42}, "   42"}, FormatCase{"%-5d", {42}, "42   "},
        FormatCase{"%05d", {42}, "00042"}, FormatCase{"%05d", {-42}, "-0042"}, FormatCase{"%x", {255}, "ff"},
        FormatCase{"%X", {255}, "FF"}, FormatCase{"%x", {-1}, "ffffffff"}, FormatCase{"%#x", {255}, "0xff"},
        FormatCase{"%08X", {0xBEEF}, "0000BEEF"}, FormatCase{"%o", {8}, "10"}, FormatCase{"%#o", {8}, "010"},
        FormatCase{"%c", {65}, "A"}, FormatCase{"%c", {66.0f}, "B"}, FormatCase{"%e", {12345.678f}, "1.234568e+04"},
        FormatCase{"%E", {0.00012f}, "1.200000E-04"}, FormatCase{"%.2e", {1234.5f}, "1.23e+03"},
        FormatCase{"%g", {0.0001f}, "0.0001"}, FormatCase{"%g", {1234567.0f}, "1.23457e+06"},
        FormatCase{"%g", {0.00001234f}, "1.234e-05"}, FormatCase{"%G", {1e-10f}, "1E-10"},
        FormatCase{"%g", {100}, "100"}, FormatCase{"100%%", {}, "100%"}, FormatCase{"%.3d", {7}, "007"},
        FormatCase{"%07.2f", {-1.5f}, "-001.50"}, FormatCase{"%06f", {kInfinity}, "   inf"},
        FormatCase{"%-05d", {42}, "42   "}, FormatCase{"%03d", {12345}, "12345"}, FormatCase{"%-6x", {255}, "ff    "},
        FormatCase{"%.0e", {12345}, "1e+04"}, FormatCase{"%-9.2g", {0.5f}, "0.5      "},
        FormatCase{"%d%% of %s", {50, "total"}, "50% of total"},
        FormatCase{"%s=%d (%.1f) %x", {"val", 10, 2.5f, 171}, "val=10 (2.5) ab"},
        FormatCase{"plain text", {}, "plain text"}, FormatCase{"", {}, ""}, FormatCase{"%f", {kInfinity}, "inf"},
        FormatCase{"%f", {1e20f}, "100000002004087734272.000000"}, FormatCase{"%.10f", {0.1f}, "0.1000000015"},
        FormatCase{"%d", {1, 2, 3}, "1"}, FormatCase{"%12d", {1}, "           1"}, FormatCase{"%02x", {10}, "0a"},
        FormatCase{"%s %d 0x%02X\n", {"this is a test :", 123, 10}, "this is a test : 123 0x0A\n"},
        // Errors.
        FormatCase{"%d", {}, "ERR not enough paramters for the given format string"},
        FormatCase{"%s", {5}, "ERR string expected for the specified format"},
        FormatCase{"%d", {"5"}, "ERR integer expected for the specified format"},
        FormatCase{"%f", {"1.5"}, "ERR float expected for the specified format"},
        FormatCase{"%d", {Null{}}, "ERR integer expected for the specified format"},
        FormatCase{"%d %d", {1}, "ERR not enough paramters for the given format string"},
        FormatCase{"%q", {1}, "ERR invalid format"}, FormatCase{"%z", {1}, "ERR invalid format"},
        FormatCase{"%ld", {1}, "ERR invalid format"}, FormatCase{"%n", {1}, "ERR invalid format"},
        FormatCase{"%1234d", {1}, "ERR width format too long"}, FormatCase{"%123d", {1}, "ERR width format too long"},
        FormatCase{"%.1234f", {1.0f}, "ERR precision format too long"}, FormatCase{"abc%", {1}, "ERR invalid format"},
        FormatCase{"%s", {Null{}}, "ERR string expected for the specified format"}),
    [](const testing::TestParamInfo<FormatCase>& info) {
        // Two cases can share a format string, such as "%d"; passing the index keeps the generated
        // parameter names apart.
        return testing_support::numberedName(info.index, info.param.format);
    });

TEST(Format, StringsKeepTheirBytes) {
    // Strings are runs of bytes: an embedded NUL is copied, and %c of 0 writes one NUL byte.
    EXPECT_EQ(formatted("[%s]", {std::string("a\0b", 3)}), std::string("[a\0b]", 5));
    EXPECT_EQ(formatted("%c", {0}), std::string(1, '\0'));
}

TEST(Format, LargestWidthsAndPrecisionsFit) {
    const float largest = std::numeric_limits<float>::max();
    // 99 is the largest two-digit width and precision. FLT_MAX has 39 integer digits, so with its
    // sign, point and 99 decimals the text runs to 140 bytes, past the width, and no padding is
    // added.
    const std::string text = formatted("%-+#099.99f", {largest});
    EXPECT_EQ(text.size(), 1u + 39u + 1u + 99u);  // sign, integer digits, point, decimals
    EXPECT_EQ(text.substr(0, 5), "+3402");
    // The 500-byte string is cut to precision 99, which also fills width 99 exactly.
    EXPECT_EQ(formatted("%99.99s", {std::string(500, 'x')}), std::string(99, 'x'));
    // A long run of '-' flags is accepted, and the number is still padded out to width 99.
    EXPECT_EQ(formatted("%------------------------------------99d", {1}).size(), 99u);
}

}  // namespace
}  // namespace squirrel::stdlib
