// Views into the argument: nothing is copied or allocated.

#include "squirrel/stdlib/strip.h"

#include "squirrel/stdlib/byte_classes.h"

namespace squirrel::stdlib {
namespace {

// Reads text[index] without a bounds check, so callers test index against text.size() first.
bool isSpaceAt(std::string_view text, size_t index) {
    return isSpaceByte(static_cast<uint8_t>(text[index]));
}

}  // namespace

std::string_view lstrip(std::string_view text) {
    // Stops at the first non-space or at the size, so all-space input yields an empty view.
    size_t begin = 0;
    while (begin < text.size() && isSpaceAt(text, begin)) ++begin;
    return text.substr(begin);
}

std::string_view rstrip(std::string_view text) {
    // Counts the bytes kept: for " a  " it drops from 4 to 2, giving " a"; empty text keeps 0.
    size_t end = text.size();
    while (end > 1 && isSpaceAt(text, end - 1)) --end;
    return text.substr(0, end);
}

std::string_view strip(std::string_view text) {
    return rstrip(lstrip(text));
}

}  // namespace squirrel::stdlib
