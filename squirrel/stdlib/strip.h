#pragma once
// The string library's strip, lstrip and rstrip: the part of a byte string without its leading
// and/or trailing white space (C's isspace in the "C" locale). As in the reference, rstrip never
// removes the first byte, so rstrip("   ") is " "; strip takes the leading space first and so
// still gives "" there. The VM makes a string of the returned view and checks the argument
// ("parameter 1 has an invalid type ...", "wrong number of parameters").

#include <string_view>

namespace squirrel::stdlib {

std::string_view lstrip(std::string_view text);
std::string_view rstrip(std::string_view text);
std::string_view strip(std::string_view text);

}  // namespace squirrel::stdlib
