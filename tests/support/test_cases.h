#pragma once
// Names and printing of the cases of parameterised tests. The test list and CTest show both: a
// name may hold only letters, digits and underscores, and a printed case must keep to one line.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace testing_support {

// Names each case by its `name` field.
struct NameField {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

// A word for a character other than a letter or digit; its code in hexadecimal where it has none.
inline std::string symbolName(char c) {
    static constexpr std::pair<char, const char*> kWords[] = {
        {' ', "space"},    {'!', "bang"},     {'"', "quote"},       {'#', "hash"},      {'$', "dollar"},
        {'%', "percent"},  {'&', "and"},      {'\'', "apostrophe"}, {'(', "lparen"},    {')', "rparen"},
        {'*', "star"},     {'+', "plus"},     {',', "comma"},       {'-', "minus"},     {'.', "dot"},
        {'/', "slash"},    {':', "colon"},    {';', "semicolon"},   {'<', "less"},      {'=', "equals"},
        {'>', "greater"},  {'?', "question"}, {'@', "at"},          {'[', "lbracket"},  {'\\', "backslash"},
        {']', "rbracket"}, {'^', "caret"},    {'_', "underscore"},  {'`', "backquote"}, {'{', "lbrace"},
        {'|', "bar"},      {'}', "rbrace"},   {'~', "tilde"},
    };
    for (const auto& [symbol, word] : kWords) {
        if (symbol == c) return word;
    }
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(c);
    return std::string("x") + kDigits[byte >> 4] + kDigits[byte & 15];
}

// The case's place in its list, then its text with each run of other characters than ASCII letters
// and digits written as one underscore: "%-10s" as case 7 is "7_10s". The number keeps cases apart
// whose texts differ only in those characters. A text of nothing but such characters is spelled
// out instead: \. as case 3 is "3_backslash_dot", and an empty text "3_empty".
inline std::string numberedName(std::size_t index, std::string_view text) {
    const auto letterOrDigit = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    std::string name = std::to_string(index) + "_";
    if (text.empty()) return name + "empty";
    if (std::none_of(text.begin(), text.end(), letterOrDigit)) {
        for (const char c : text) name += symbolName(c) + "_";
    } else {
        for (const char c : text) {
            if (letterOrDigit(c)) {
                name += c;
            } else if (name.back() != '_') {
                name += '_';
            }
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
