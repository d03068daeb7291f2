#include "platform/text/utf8.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Utf8Test, DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string_view text;
        std::u32string expected;
    };
    const Case cases[] = {
        {"A\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80", U"A\u00e9\u65e5\U0001F600"},
        {"\x80z", U"\uFFFDz"},                              // a continuation byte alone
        {"\xe6\x97", U"\uFFFD\uFFFD"},                      // cut short at the end
        {"\xc0\xaf", U"\uFFFD\uFFFD"},                      // overlong
        {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.text), c.expected) << testing::PrintToString(c.text);
}

}  // namespace
}  // namespace platform
