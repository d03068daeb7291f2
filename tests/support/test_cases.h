#pragma once
// Names and printing of the cases of parameterised tests. The test list and CTest show both: a
// name may hold only letters, digits and underscores, and a printed case must keep to one line.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace testing_support {

// Names each case by its `name` field.
struct NameField {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

// The case's place in its list, then its text with each run of other characters than ASCII letters
// and digits written as one underscore: "%-10s" as case 7 is "7_10s". The number keeps cases apart
// whose texts differ only in those characters.
inline std::string numberedName(std::size_t index, std::string_view text) {
    std::string name = std::to_string(index) + "_";
    for (const char c : text) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (letterOrDigit) {
            name += c;
        } else if (name.back() != '_') {
            name += '_';
        }
    }
    if (name.back() == '_') name.pop_back();
    return name;
}

// A text quoted, with escapes for the bytes that are not printable ASCII, as GoogleTest prints
// strings, but without the second line it adds for UTF-8 beyond ASCII.
inline std::string quoted(std::string_view text) {
    const std::string printed = testing::PrintToString(text);
    return printed.substr(0, printed.find('\n'));
}

}  // namespace testing_support
