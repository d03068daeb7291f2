// strip, lstrip, rstrip and split against the reference's results (string_strip_split in the
// Squirrel corpus), including rstrip keeping the first byte of an all-space string.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "squirrel/stdlib/split.h"
#include "squirrel/stdlib/strip.h"
#include "tests/support/test_cases.h"

namespace squirrel::stdlib {
namespace {

// One row per call; the function pointer lets a single table cover strip, lstrip and rstrip.
struct StripCase {
    const char* name;  // starts with the function's
    std::string_view (*function)(std::string_view);
    const char* text;
    const char* expected;
};

void PrintTo(const StripCase& c, std::ostream* out) {
    *out << c.name << ": " << testing_support::quoted(c.text) << " gives " << testing_support::quoted(c.expected);
}

class Strip : public testing::TestWithParam<StripCase> {};

TEST_P(Strip, RemovesWhiteSpace) {
    // The returned string_view compares with the const char* by content, so the result and
    // expected need not share storage.
    EXPECT_EQ(GetParam().function(GetParam().text), GetParam().expected);
}

// Only ASCII white space is removed: tabs, line breaks, \v and \f go, while byte 0xA0 stays on
// both sides.
INSTANTIATE_TEST_SUITE_P(Corpus, Strip,
                         testing::Values(StripCase{"strip_both_sides", strip, "  hello  ", "hello"},
                                         StripCase{"lstrip_left_side", lstrip, "  hello  ", "hello  "},
                                         StripCase{"rstrip_right_side", rstrip, "  hello  ", "  hello"},
                                         StripCase{"strip_tabs_and_line_breaks", strip, "\t\n hi \r\n\t", "hi"},
                                         StripCase{"strip_keeps_inner_spaces", strip, "  a  b  ", "a  b"},
                                         StripCase{"strip_empty", strip, "", ""},
                                         StripCase{"strip_only_spaces", strip, "     ", ""},
                                         StripCase{"lstrip_only_spaces", lstrip, "   ", ""},
                                         StripCase{"rstrip_only_spaces_keeps_the_first", rstrip, "   ", " "},
                                         StripCase{"rstrip_empty", rstrip, "", ""},
                                         StripCase{"strip_no_spaces", strip, "x", "x"},
                                         StripCase{"strip_vertical_tabs_and_form_feeds", strip, "\v\fx\v\f", "x"},
                                         StripCase{"strip_keeps_byte_A0", strip, "\xA0x\xA0", "\xA0x\xA0"}),
                         testing_support::NameField());

struct SplitCase {
    const char* name;
    const char* text;
    const char* separators;
    std::vector<std::string_view> expected;
};

void PrintTo(const SplitCase& c, std::ostream* out) {
    *out << c.name << ": " << testing_support::quoted(c.text) << " at any of " << testing_support::quoted(c.separators)
         << " gives " << testing::PrintToString(c.expected);
}

class Split : public testing::TestWithParam<SplitCase> {};

TEST_P(Split, LeavesOutEmptyPieces) {
    // pieces starts with a stale entry, so each case also checks that split replaces the vector's
    // contents rather than appending to them.
    std::vector<std::string_view> pieces{"stale"};
    // ASSERT stops the case if split reports anything but kOk, so the comparison below only runs
    // on a completed split.
    ASSERT_EQ(split(GetParam().text, GetParam().separators, pieces), SplitResult::kOk);
    EXPECT_EQ(pieces, GetParam().expected);
}

// Every byte of the separators splits on its own. Runs of separators, or separators at either end,
// yield no empty pieces: "a,,b" gives two pieces, ",,," and "" give none, and "\r\n" between lines
// counts once.
INSTANTIATE_TEST_SUITE_P(
    Corpus, Split,
    testing::Values(SplitCase{"commas", "a,b,c", ",", {"a", "b", "c"}},
                    SplitCase{"several_separators", "1.2-3;4/5", ".-/;", {"1", "2", "3", "4", "5"}},
                    SplitCase{"separators_side_by_side", "a,,b", ",", {"a", "b"}},
                    SplitCase{"separators_at_both_ends", ",a,b,", ",", {"a", "b"}},
                    SplitCase{"no_separator", "abc", ",", {"abc"}}, SplitCase{"empty", "", ",", {}},
                    SplitCase{"only_separators", ",,,", ",", {}},
                    SplitCase{"double_spaces", "the quick  brown fox", " ", {"the", "quick", "brown", "fox"}},
                    SplitCase{"line_breaks", "line1\nline2\r\nline3", "\r\n", {"line1", "line2", "line3"}}),
    testing_support::NameField());

TEST(Split, NeedsSeparators) {
    std::vector<std::string_view> pieces;
    // An empty separator set is refused with kEmptySeparators instead of returning the whole text
    // as one piece.
    EXPECT_EQ(split("abc", "", pieces), SplitResult::kEmptySeparators);
}

TEST(Split, SeparatorsAreBytes) {
    std::vector<std::string_view> pieces;
    // The lengths are given so the NULs count as bytes. The literal is split before "c" because
    // "\xFFc" would be read as one longer hex escape.
    ASSERT_EQ(split(std::string_view("a\0b\xFF"
                                     "c",
                                     5),
                    std::string_view("\0\xFF", 2), pieces),
              SplitResult::kOk);
    // NUL and 0xFF both act as separators, so the five bytes give "a", "b" and "c".
    EXPECT_EQ(pieces, (std::vector<std::string_view>{"a", "b", "c"}));
}

}  // namespace
}  // namespace squirrel::stdlib
