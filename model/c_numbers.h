#pragma once
// Numbers read from file text the way C's atoi and atof read them: leading white space skipped, an
// optional sign, then as much of the text as fits the number; 0 when nothing fits. atof's result
// is the double nearest the text, rounded once more to float where a float is stored.
//
// Two departures keep hostile text defined: an integer beyond int32 is clamped to its range (atoi's
// overflow is undefined), and a real beyond float's range becomes an infinity.
//
// Fast: decimal text goes through std::from_chars (exact, no locale, no copy); only hexadecimal
// reals and out-of-range results take strtod on a terminated copy.

#include <cstdint>
#include <string_view>

namespace model {

std::int32_t textToInt(std::string_view text);
double textToDouble(std::string_view text);
float textToFloat(std::string_view text);

}  // namespace model
