// The math functions against the reference's results (math_lib in the Squirrel corpus), compared as
// the interpreter prints floats (%g), so the last bits of each float count.

#include "squirrel/stdlib/math_functions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace squirrel::stdlib {
namespace {

// %g keeps six significant digits and drops trailing zeros, so 4.0f prints as "4", 1e20f as
// "1e+20" and sqrt(2) as "1.41421". Widening to double for the vararg call does not change the
// float's value.
std::string printed(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// One row per call. The label names the row in a failure message, and the result is computed when
// the cases array is initialised, before any check runs.
struct MathCase {
    const char* label;
    float result;
    const char* expected;
};

TEST(MathFunctions, GiveTheReferencesFloats) {
    // The sign printed for a NaN is part of each expectation: sqrt(-1) and log(-1) must give
    // "-nan", while asin(2) gives "nan".
    const MathCase cases[] = {
        {"fabs", fabs(-2.5f), "2.5"},
        {"fabs.int.arg", fabs(-3), "3"},
        {"sqrt.16", sqrt(16), "4"},
        {"sqrt.2", sqrt(2), "1.41421"},
        {"sqrt.neg", sqrt(-1), "-nan"},
        {"sin.0", sin(0), "0"},
        {"sin.pi/2", sin(kPi / 2), "1"},
        {"sin.pi", sin(kPi), "-8.74228e-08"},
        {"cos.0", cos(0), "1"},
        {"cos.pi", cos(kPi), "-1"},
        {"tan.pi/4", tan(kPi / 4), "1"},
        {"asin.1", asin(1), "1.5708"},
        {"acos.0", acos(0), "1.5708"},
        {"acos.1", acos(1), "0"},
        {"asin.out.of.range", asin(2), "nan"},
        {"atan.1", atan(1), "0.785398"},
        {"atan2.1.1", atan2(1, 1), "0.785398"},
        {"atan2.1.0", atan2(1, 0), "1.5708"},
        {"atan2.0.-1", atan2(0, -1), "3.14159"},
        {"atan2.-1.-1", atan2(-1, -1), "-2.35619"},
        {"log.1", log(1), "0"},
        {"log.e", log(exp(1)), "1"},
        {"log.0", log(0), "-inf"},
        {"log.neg", log(-1), "-nan"},
        {"log10.1000", log10(1000), "3"},
        {"log10.2", log10(2), "0.30103"},
        {"exp.0", exp(0), "1"},
        {"exp.1", exp(1), "2.71828"},
        {"exp.10", exp(10), "22026.5"},
        {"exp.100", exp(100), "inf"},
        {"pow.2.10", pow(2, 10), "1024"},
        {"pow.2.0.5", pow(2, 0.5f), "1.41421"},
        {"pow.2.-1", pow(2, -1), "0.5"},
        {"pow.big", pow(10, 20), "1e+20"},
        {"pow.0.0", pow(0, 0), "1"},
        {"floor.2.7", floor(2.7f), "2"},
        {"floor.-2.7", floor(-2.7f), "-3"},
        {"floor.int", floor(5), "5"},
        {"ceil.2.1", ceil(2.1f), "3"},
        {"ceil.-2.1", ceil(-2.1f), "-2"},
        {"round.trick", floor(2.5f + 0.5f), "3"},
        {"PI", kPi, "3.14159"},
        {"sin.small", sin(0.001f), "0.001"},
        {"cos.large", cos(1000.0f), "0.562379"},
    };
    // Comparing the printed text rather than the floats lets the NaN rows pass, since a NaN never
    // equals itself.
    for (const MathCase& c : cases) EXPECT_EQ(printed(c.result), c.expected) << c.label;
}

TEST(MathFunctions, PrintWithTheReferencesDigits) {
    char text[64];
    // Ten decimals go past float precision. The float nearest sqrt(2) is 1.41421353816986..., so
    // "1.4142135382" shows the result was rounded to float; a double would print 1.4142135624.
    std::snprintf(text, sizeof text, "%.10f", static_cast<double>(sqrt(2)));
    EXPECT_STREQ(text, "1.4142135382");
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(kPi));
    EXPECT_STREQ(text, "3.141593");
}

TEST(MathFunctions, IntegerAbsWraps) {
    EXPECT_EQ(abs(-5), 5);
    EXPECT_EQ(abs(7), 7);
    // Negating INT32_MIN has no positive counterpart in 32 bits, so abs hands INT32_MIN back
    // unchanged.
    EXPECT_EQ(abs(INT32_MIN), INT32_MIN);
}

TEST(MathFunctions, RandIsTheCLibrarysSequence) {
    EXPECT_EQ(kRandMax, 2147483647);
    // Each srand restarts the sequence, so each group of checks below depends only on its own seed
    // and the calls made after it.
    srand(12345);
    for (const int32_t expected : {383100999, 858300821, 357768173, 455528251, 133005921}) EXPECT_EQ(rand(), expected);
    srand(1);
    EXPECT_EQ(rand(), 1804289383);
    EXPECT_EQ(rand(), 846930886);
    srand(42);
    std::string dice;
    // rand() % 6 + 1 maps each value into 1 to 6, as a script rolling dice would.
    for (int i = 0; i < 3; ++i) dice += std::to_string(rand() % 6 + 1);
    EXPECT_EQ(dice, "116");
}

}  // namespace
}  // namespace squirrel::stdlib
