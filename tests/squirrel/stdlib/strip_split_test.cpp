// strip, lstrip, rstrip and split against the reference's results (string_strip_split in the
// Squirrel corpus), including rstrip keeping the first byte of an all-space string.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "squirrel/stdlib/split.h"
#include "squirrel/stdlib/strip.h"

namespace squirrel::stdlib {
namespace {

struct StripCase {
    std::string_view (*function)(std::string_view);
    const char* text;
    const char* expected;
};

class Strip : public testing::TestWithParam<StripCase> {};

TEST_P(Strip, RemovesWhiteSpace) {
    EXPECT_EQ(GetParam().function(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, Strip,
    testing::Values(StripCase{strip, "  hello  ", "hello"}, StripCase{lstrip, "  hello  ", "hello  "},
                    StripCase{rstrip, "  hello  ", "  hello"}, StripCase{strip, "\t\n hi \r\n\t", "hi"},
                    StripCase{strip, "  a  b  ", "a  b"}, StripCase{strip, "", ""}, StripCase{strip, "     ", ""},
                    StripCase{lstrip, "   ", ""}, StripCase{rstrip, "   ", " "}, StripCase{rstrip, "", ""},
                    StripCase{strip, "x", "x"}, StripCase{strip, "\v\fx\v\f", "x"},
                    StripCase{strip, "\xA0x\xA0", "\xA0x\xA0"}));

struct SplitCase {
    const char* text;
    const char* separators;
    std::vector<std::string_view> expected;
};

class Split : public testing::TestWithParam<SplitCase> {};

TEST_P(Split, LeavesOutEmptyPieces) {
    std::vector<std::string_view> pieces{"stale"};
    ASSERT_EQ(split(GetParam().text, GetParam().separators, pieces), SplitResult::kOk);
    EXPECT_EQ(pieces, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Corpus, Split,
                         testing::Values(SplitCase{"a,b,c", ",", {"a", "b", "c"}},
                                         SplitCase{"1.2-3;4/5", ".-/;", {"1", "2", "3", "4", "5"}},
                                         SplitCase{"a,,b", ",", {"a", "b"}}, SplitCase{",a,b,", ",", {"a", "b"}},
                                         SplitCase{"abc", ",", {"abc"}}, SplitCase{"", ",", {}},
                                         SplitCase{",,,", ",", {}},
                                         SplitCase{"the quick  brown fox", " ", {"the", "quick", "brown", "fox"}},
                                         SplitCase{"line1\nline2\r\nline3", "\r\n", {"line1", "line2", "line3"}}));

TEST(Split, NeedsSeparators) {
    std::vector<std::string_view> pieces;
    EXPECT_EQ(split("abc", "", pieces), SplitResult::kEmptySeparators);
}

TEST(Split, SeparatorsAreBytes) {
    std::vector<std::string_view> pieces;
    ASSERT_EQ(split(std::string_view("a\0b\xFF"
                                     "c",
                                     5),
                    std::string_view("\0\xFF", 2), pieces),
              SplitResult::kOk);
    EXPECT_EQ(pieces, (std::vector<std::string_view>{"a", "b", "c"}));
}

}  // namespace
}  // namespace squirrel::stdlib
