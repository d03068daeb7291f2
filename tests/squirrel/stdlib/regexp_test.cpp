// Regular expressions against the results the reference interpreter gives (the regexp_basic and
// regexp_classes scripts of the Squirrel corpus), plus the limits that keep bad patterns harmless.

#include "squirrel/stdlib/regexp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "squirrel/stdlib/regexp_compiler.h"
#include "tests/support/test_cases.h"

namespace squirrel::stdlib {
namespace {

// Compiles a pattern that the case expects to be valid. If it fails, the pattern and the
// compiler's error text are reported as a non-fatal failure.
Regexp compiled(std::string_view pattern) {
    std::string_view error;
    std::optional<Regexp> regexp = Regexp::compile(pattern, error);
    EXPECT_TRUE(regexp.has_value()) << pattern << ": " << error;
    return regexp ? std::move(*regexp) : *Regexp::compile("", error);
}

// Every match from the start onwards, joined by '|', as the corpus script collects them.
std::string allMatches(std::string_view pattern, std::string_view subject) {
    std::string_view error;
    std::optional<Regexp> regexp = Regexp::compile(pattern, error);
    // A pattern that does not compile gives its error text instead of a list, so the "[a-]+" case
    // reads "ERR invalid range".
    if (!regexp) return "ERR " + std::string(error);
    std::string out;
    size_t pos = 0;
    // Starting at pos == size is allowed, so a search runs once at the very end, where search
    // reports kNoMatch. Any result other than kMatch ends the loop.
    while (pos <= subject.size()) {
        RegexpSpan found;
        if (regexp->search(subject, static_cast<int64_t>(pos), found) != RegexpResult::kMatch) break;
        if (!out.empty()) out += '|';
        out.append(subject.substr(found.begin, found.end - found.begin));
        // An empty match would leave pos where it was and loop forever, so pos moves one past it.
        // Traced for "a{1,2}" on "aaaaa": 0-2, then 2-4, then 4-5, giving "[aa|aa|a]".
        pos = found.end > found.begin ? found.end : found.end + 1;
    }
    return "[" + out + "]";
}

// Names a case by its number and pattern.
struct PatternName {
    // A template, so the same functor names the all-matches, search, match and capture cases,
    // which all have a pattern field.
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        // The index goes in with the pattern because several cases share one pattern, such as the
        // two \w+ all-matches cases, and gtest needs each name in a suite to be unique.
        return testing_support::numberedName(info.index, info.param.pattern);
    }
};

struct AllCase {
    const char* pattern;
    const char* subject;
    const char* expected;
};

// Found by gtest through argument-dependent lookup, so a failing case prints its strings through
// testing_support::quoted rather than as the struct's bytes.
void PrintTo(const AllCase& c, std::ostream* out) {
    *out << testing_support::quoted(c.pattern) << " in " << testing_support::quoted(c.subject) << " finds "
         << testing_support::quoted(c.expected);
}

class RegexpAllMatches : public testing::TestWithParam<AllCase> {};

TEST_P(RegexpAllMatches, FindsWhatTheReferenceFinds) {
    EXPECT_EQ(allMatches(GetParam().pattern, GetParam().subject), GetParam().expected) << GetParam().pattern;
}

// Letters, digits, an underscore, punctuation, a tab and a decimal number, so each class escape
// both matches and misses something in it.
constexpr const char* kSample = "Hello World_42, tab\there; x=7.5!";

// A closure stops at the first place its follower matches and never backtracks, so "<.+>" finds
// "<a>" and "<b>" separately and "x.*y" stops at the first y. A '-' that closes a class is refused
// rather than taken literally, and a '^' after the first class byte is a literal.
INSTANTIATE_TEST_SUITE_P(
    Corpus, RegexpAllMatches,
    testing::Values(
        AllCase{R"(\d)", kSample, "[4|2|7|5]"}, AllCase{R"(\d+)", kSample, "[42|7|5]"},
        AllCase{R"(\D+)", "ab12cd", "[ab|cd]"}, AllCase{R"(\w+)", kSample, "[Hello|World_42|tab|here|x|7|5]"},
        AllCase{R"(\W+)", "a, b;c", "[, |;]"}, AllCase{R"(\s)", "a b\tc\nd", "[ |\t|\n]"},
        AllCase{R"(\S+)", "a bb\tccc", "[a|bb|ccc]"}, AllCase{R"(\a+)", "abc123def", "[abc|def]"},
        AllCase{R"(\A+)", "abc123def", "[123]"}, AllCase{R"(\x+)", "zz0fAgBEEFq", "[0fA|BEEF]"},
        AllCase{R"(\X+)", "12zz34", "[zz]"}, AllCase{R"(\p)", "a.b,c!d?", "[.|,|!|?]"},
        AllCase{R"(\P+)", "ab.cd,ef", "[ab|cd|ef]"}, AllCase{R"(\c)", "a\tb\nc", "[\t|\n]"},
        AllCase{R"(\C+)", "ab\tcd", "[ab|cd]"}, AllCase{R"(\l+)", "abCDef", "[ab|ef]"},
        AllCase{R"(\u+)", "abCDef", "[CD]"}, AllCase{R"(\bcat\b)", "cat concat cat. bobcat", "[cat]"},
        AllCase{R"(\Bcat)", "cat concat bobcat", "[cat|cat]"}, AllCase{R"(\t)", "a\tb\tc", "[\t|\t]"},
        AllCase{R"(a\nb)", "xa\nbx", "[a\nb]"}, AllCase{R"(\.)", "a.b.c", "[.|.]"}, AllCase{R"(a\*)", "a*b a", "[a*]"},
        AllCase{R"(\(\d\))", "f(1) g(23) h(4)", "[(1)|(4)]"}, AllCase{R"(\\)", "a\\b", "[\\]"},
        AllCase{R"(\[\w\])", "[a] [bc] [d]", "[[a]|[d]]"}, AllCase{"a.c", "abc a-c ac a\nc", "[abc|a-c|a\nc]"},
        AllCase{"[a-c]+", "abcdefcba", "[abc|cba]"}, AllCase{"[a-zA-Z0-9]+", "ab-CD_12", "[ab|CD|12]"},
        AllCase{"[^aeiou ]+", "hello world", "[h|ll|w|rld]"}, AllCase{R"([\d.]+)", "v1.25 and 3.x", "[1.25|3.]"},
        AllCase{"[a-]+", "a-a b--", "ERR invalid range"}, AllCase{"[*+?]+", "a*+?b", "[*+?]"},
        AllCase{"[a^]+", "^a^b", "[^a^]"}, AllCase{"ab*", "a ab abbb b", "[a|ab|abbb]"},
        AllCase{"ab+", "a ab abbb b", "[ab|abbb]"}, AllCase{"colou?r", "color colour colouur", "[color|colour]"},
        AllCase{"a{3}", "a aa aaa aaaa", "[aaa|aaa]"}, AllCase{"a{2,}", "a aa aaaaa", "[aa|aaaaa]"},
        AllCase{"a{1,2}", "aaaaa", "[aa|aa|a]"}, AllCase{"<.+>", "<a><b>", "[<a>|<b>]"},
        AllCase{"x.*y", "x1y2y", "[x1y]"}, AllCase{"[0-9]+|[a-z]+", "abc123def", "[abc|123|def]"},
        AllCase{"(ab)+", "ababab ab a", "[ababab|ab]"}, AllCase{"hello", "Hello hello HELLO", "[hello]"},
        AllCase{R"(-?\d+(\.\d+)?)", "1 -2 3.5 -4.25 x.5", "[1|-2|3.5|-4.25|5]"},
        AllCase{R"(\w+)", "one two three", "[one|two|three]"}),
    PatternName());

struct SearchCase {
    const char* pattern;
    const char* subject;
    // A signed type, so that negative starts can be passed to search.
    int64_t start;
    const char* expected;  // "begin-end" or "none"
};

void PrintTo(const SearchCase& c, std::ostream* out) {
    *out << testing_support::quoted(c.pattern) << " in " << testing_support::quoted(c.subject) << " from " << c.start
         << " finds " << c.expected;
}

class RegexpSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(RegexpSearch, ReportsTheFirstMatch) {
    const SearchCase& c = GetParam();
    RegexpSpan found;
    const RegexpResult result = compiled(c.pattern).search(c.subject, c.start, found);
    // Results other than a match or no match, such as kStartOutOfRange or kTooComplex, become
    // "other". No case expects that text, so these results fail instead of passing as "none".
    const std::string got = result == RegexpResult::kMatch
                                ? std::to_string(found.begin) + "-" + std::to_string(found.end)
                            : result == RegexpResult::kNoMatch ? "none"
                                                               : "other";
    EXPECT_EQ(got, c.expected) << c.pattern << " in " << c.subject;
}

// A search from an index inside a word starts there: from 1 in "abc def" the letters give 1-3, and
// from 3 in "abc def ghi" the space is skipped to give 4-7. "a*" on "bbb" matches the empty string
// at 0.
INSTANTIATE_TEST_SUITE_P(
    Corpus, RegexpSearch,
    testing::Values(SearchCase{"[a-zA-Z]+", "123 Test;", 0, "4-8"}, SearchCase{"[a-zA-Z]+", "123 456", 0, "none"},
                    SearchCase{"[a-zA-Z]+", "abc def ghi", 3, "4-7"}, SearchCase{"[a-zA-Z]+", "abc def", 1, "1-3"},
                    SearchCase{R"(\d+)", "abc 42 def 7", 0, "4-6"}, SearchCase{R"(\d+)", "abc 42 def 7", 6, "11-12"},
                    SearchCase{R"(\d+)", "abc 42", 6, "none"}, SearchCase{"cat|dog|bird", "I have a dog", 0, "9-12"},
                    SearchCase{"cat|dog|bird", "bird and cat", 0, "0-4"}, SearchCase{"^abc", "abcdef", 0, "0-3"},
                    SearchCase{"^abc", "xabc", 0, "none"}, SearchCase{"abc$", "xxabc", 0, "2-5"},
                    SearchCase{"abc$", "abcx", 0, "none"}, SearchCase{"a*", "bbb", 0, "0-0"},
                    // `^` holds at the start index, as the search sees the rest of the string only.
                    SearchCase{"^b", "ab", 1, "1-2"},
                    // As in the original, no match is tried at the very end of the subject.
                    SearchCase{"$", "abc", 0, "none"}, SearchCase{"a*", "ba", 2, "none"},
                    // Closures stop where what follows them matches, and never go back.
                    SearchCase{"x.*y", "xy", 0, "none"}, SearchCase{"a*a", "aaa", 0, "0-2"},
                    SearchCase{"(a|ab)c", "abc", 0, "none"},
                    // A following closure that may match nothing is not asked, or \d+ would stop at once.
                    SearchCase{R"(\d+(\.\d+)?)", "x 123.45", 0, "2-8"}),
    PatternName());

TEST(RegexpSearch, RejectsStartOutsideTheSubject) {
    RegexpSpan found;
    EXPECT_EQ(compiled("a").search("abc", 10, found), RegexpResult::kStartOutOfRange);
    EXPECT_EQ(compiled("a").search("abc", -1, found), RegexpResult::kStartOutOfRange);
    // Start 3 equals the subject's length and is accepted, but no match is tried at the end. So
    // the accepted starts are 0 to the length, and only this one gives kNoMatch.
    EXPECT_EQ(compiled("a").search("abc", 3, found), RegexpResult::kNoMatch);
}

TEST(RegexpSearch, SubjectMayHoldNulBytes) {
    RegexpSpan found;
    // The length is given because the literal's NUL would otherwise end the string after "a". With
    // it the subject is three bytes, and "b" is found at 2-3.
    const std::string subject("a\0b", 3);
    ASSERT_EQ(compiled("b").search(subject, 0, found), RegexpResult::kMatch);
    EXPECT_EQ(found, (RegexpSpan{2, 3}));
}

struct MatchCase {
    const char* pattern;
    const char* subject;
    bool expected;
};

void PrintTo(const MatchCase& c, std::ostream* out) {
    *out << testing_support::quoted(c.pattern) << (c.expected ? " matches " : " does not match ")
         << testing_support::quoted(c.subject);
}

class RegexpMatch : public testing::TestWithParam<MatchCase> {};

TEST_P(RegexpMatch, NeedsTheWholeSubject) {
    const MatchCase& c = GetParam();
    // match succeeds only if the pattern covers the whole subject: "Hello!" fails on its '!', and
    // "" fails because + needs at least one letter.
    EXPECT_EQ(compiled(c.pattern).match(c.subject), c.expected ? RegexpResult::kMatch : RegexpResult::kNoMatch)
        << c.pattern << " on " << c.subject;
}

// A '*' with no item before it is a literal, so "*abc" matches "*abc" but not "abc".
INSTANTIATE_TEST_SUITE_P(Corpus, RegexpMatch,
                         testing::Values(MatchCase{"[a-zA-Z]+", "Hello", true}, MatchCase{"[a-zA-Z]+", "Hello!", false},
                                         MatchCase{"[a-zA-Z]+", "", false}, MatchCase{R"(\d+)", "12345", true},
                                         MatchCase{R"(\d+)", "123a", false}, MatchCase{"cat|dog|bird", "cat", true},
                                         MatchCase{"cat|dog|bird", "cow", false}, MatchCase{"^a.c$", "abc", true},
                                         MatchCase{"^a.c$", "abbc", false}, MatchCase{"*abc", "abc", false},
                                         MatchCase{"*abc", "*abc", true},
                                         MatchCase{R"(^\d{3}-\d{4}$)", "555-1234", true},
                                         MatchCase{R"(^\d{3}-\d{4}$)", "55-1234", false},
                                         MatchCase{R"(\w+@\w+\.\w+)", "user@example.com", true},
                                         MatchCase{"[a-zA-Z_][a-zA-Z_0-9]*", "_var123", true},
                                         MatchCase{"[a-zA-Z_][a-zA-Z_0-9]*", "1var", false}),
                         PatternName());

struct CaptureCase {
    const char* pattern;
    const char* subject;
    int64_t start;
    std::vector<RegexpSpan> expected;  // empty: no match
};

void PrintTo(const CaptureCase& c, std::ostream* out) {
    *out << testing_support::quoted(c.pattern) << " in " << testing_support::quoted(c.subject) << " from " << c.start
         << (c.expected.empty() ? " finds no match" : " captures");
    for (const RegexpSpan& span : c.expected) *out << " " << span.begin << "-" << span.end;
}

class RegexpCapture : public testing::TestWithParam<CaptureCase> {};

TEST_P(RegexpCapture, ReportsEachGroup) {
    const CaptureCase& c = GetParam();
    const Regexp regexp = compiled(c.pattern);
    std::vector<RegexpSpan> captures;
    const RegexpResult result = regexp.capture(c.subject, c.start, captures);
    // An empty expectation checks only that nothing was found; the capture vector is not looked at
    // then.
    if (c.expected.empty()) {
        EXPECT_EQ(result, RegexpResult::kNoMatch);
        return;
    }
    ASSERT_EQ(result, RegexpResult::kMatch);
    // The count includes the whole match as element 0, so "abc" with no groups has a count of 1
    // and one span.
    EXPECT_EQ(regexp.subexpCount(), static_cast<int32_t>(c.expected.size()));
    // ASSERT stops the test here if the sizes differ, so the loop below never indexes past either
    // vector.
    ASSERT_EQ(captures.size(), c.expected.size());
    for (size_t i = 0; i < captures.size(); ++i) {
        EXPECT_EQ(captures[i], c.expected[i])
            << c.pattern << " group " << i << ": " << captures[i].begin << "-" << captures[i].end;
    }
}

// Groups are numbered by their opening parenthesis, so "((a)(b(c)))" gives 1-4, 1-4, 1-2, 2-4 and
// 3-4 after the whole match. "(?:...)" adds no entry, and an optional group that took nothing, as
// in "a(x)?b" on "ab", reads 0-0.
INSTANTIATE_TEST_SUITE_P(
    Corpus, RegexpCapture,
    testing::Values(
        // The third group is tested (and fails) while `[a-zA-Z]+` decides where to stop: 0-0.
        CaptureCase{R"((\d+) ([a-zA-Z]+)(\p))", "stuff 123 Test;", 0, {{6, 15}, {6, 9}, {10, 14}, {0, 0}}},
        CaptureCase{R"((\d+)-(\d+)-(\d+))", "on 2024-01-15 at", 0, {{3, 13}, {3, 7}, {8, 10}, {11, 13}}},
        CaptureCase{R"((\d+)-(\d+)-(\d+))", "no date here", 0, {}},
        CaptureCase{R"((\d+)-(\d+)-(\d+))", "1-2-3 and 4-5-6", 5, {{10, 15}, {10, 11}, {12, 13}, {14, 15}}},
        CaptureCase{"(?:ab)+(c)", "xxababcx", 0, {{2, 7}, {0, 0}}},
        CaptureCase{"((a)(b(c)))", "xabcx", 0, {{1, 4}, {1, 4}, {1, 2}, {2, 4}, {3, 4}}},
        CaptureCase{"a(x)?b", "ab", 0, {{0, 2}, {0, 0}}}, CaptureCase{"a(x)?b", "axb", 0, {{0, 3}, {1, 2}}},
        CaptureCase{"gr(a|e)y", "grey gray", 0, {{0, 4}, {2, 3}}}, CaptureCase{"abc", "xabc", 0, {{1, 4}}},
        // A group that matched an empty string is reported as 0-0, as the original reports it.
        CaptureCase{"(x*)b", "ab", 1, {{1, 2}, {0, 0}}},
        // Later rounds of a closure do not record again.
        CaptureCase{"(ab)+", "ababab", 0, {{0, 6}, {0, 2}}},
        // A group recorded while a closure asks whether to stop keeps the span it matched there.
        CaptureCase{R"(^(\w+)\s*=\s*(.*)$)", "key = value", 0, {{0, 11}, {0, 3}, {6, 11}}},
        // A group skipped with its alternative keeps later groups from recording: their number is not due.
        CaptureCase{"(?:b|(a))(c)", "bc", 0, {{0, 2}, {0, 0}, {0, 0}}}),
    PatternName());

struct ErrorCase {
    const char* pattern;
    const char* error;
};

void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << testing_support::quoted(c.pattern) << " fails with " << testing_support::quoted(c.error);
}

class RegexpCompileError : public testing::TestWithParam<ErrorCase> {};

// The refusal is an empty optional, and the error view must hold the reference interpreter's exact
// text.
TEST_P(RegexpCompileError, GivesTheReferenceText) {
    std::string_view error;
    EXPECT_FALSE(Regexp::compile(GetParam().pattern, error).has_value());
    EXPECT_EQ(error, GetParam().error) << GetParam().pattern;
}

// The text depends on where parsing stops: "a{2" stops after the number and wants ',' or '}',
// while "a{1,2" gives "expected paren". A trailing backslash or an empty pattern wants a letter.
INSTANTIATE_TEST_SUITE_P(Corpus, RegexpCompileError,
                         testing::Values(ErrorCase{"(abc", "expected paren"}, ErrorCase{"abc)", "unexpected character"},
                                         ErrorCase{"[abc", "letter expected"}, ErrorCase{"a{2", ", or } expected"},
                                         ErrorCase{"[a-]", "invalid range"}, ErrorCase{"[z-a]", "invalid range"},
                                         ErrorCase{R"([\d-z])", "invalid range"}, ErrorCase{"a{x}", "number expected"},
                                         ErrorCase{"a{1,2", "expected paren"}, ErrorCase{"(?x)", "expected paren"},
                                         ErrorCase{"ab\\", "letter expected"}, ErrorCase{"", "letter expected"},
                                         // where an alternative or a group has no item, or a closure a second one
                                         ErrorCase{"^", "letter expected"}, ErrorCase{"(", "letter expected"},
                                         ErrorCase{"a|b|", "letter expected"}, ErrorCase{"()", "expected paren"},
                                         ErrorCase{"(a|)", "expected paren"}, ErrorCase{"[]", "empty class"},
                                         ErrorCase{"a**", "unexpected character"},
                                         ErrorCase{"a{1234567890}", "overflow in numeric constant"}),
                         [](const testing::TestParamInfo<ErrorCase>& info) {
                             // Named by the error text, since the patterns are mostly symbols; the
                             // index keeps the three "invalid range" cases apart.
                             return testing_support::numberedName(info.index, info.param.error);
                         });

TEST(RegexpCompileError, DeepNestingIsRefusedNotRecursedInto) {
    // One hundred thousand open groups, far deeper than a parser recursing once per group should
    // go; compile must stop with an error instead.
    const std::string deep = std::string(100000, '(') + std::string(100000, ')');
    std::string_view error;
    EXPECT_FALSE(Regexp::compile(deep, error).has_value());
    EXPECT_EQ(error, "too many nested groups");
    // Exactly kMaxRegexpNesting levels still compile and match, so the limit is inclusive.
    const std::string allowed = std::string(kMaxRegexpNesting, '(') + "a" + std::string(kMaxRegexpNesting, ')');
    EXPECT_TRUE(compiled(allowed).match("a") == RegexpResult::kMatch);
}

TEST(RegexpLimits, LongAlternationsAndSequencesNeedNoStack) {
    std::string alternatives = "x";
    // 20,001 alternatives of "x", then "y": matching "y" has to pass every earlier alternative.
    for (int i = 0; i < 20000; ++i) alternatives += "|x";
    alternatives += "|y";
    EXPECT_EQ(compiled(alternatives).match("y"), RegexpResult::kMatch);
    // A 100,000-byte literal sequence against an equal subject, one item per byte.
    EXPECT_EQ(compiled(std::string(100000, 'a')).match(std::string(100000, 'a')), RegexpResult::kMatch);
}

TEST(RegexpLimits, ExplosiveSearchGivesUp) {
    // Each closure asks the next whether to stop, and that one asks the one after it.
    std::string pattern;
    // Twelve a+ closures, then a b that the subject never has. Each closure's stop test runs the
    // rest of the pattern, so the work multiplies with the number of closures, and search must
    // answer kTooComplex.
    for (int i = 0; i < 12; ++i) pattern += "a+";
    pattern += "b";
    RegexpSpan found;
    EXPECT_EQ(compiled(pattern).search(std::string(3000, 'a'), 0, found), RegexpResult::kTooComplex);
}

TEST(RegexpLimits, LongStopChainsGiveUpInsteadOfRecursing) {
    std::string pattern;
    // Twice kMaxRegexpMatchDepth closures, with one 'a' in the subject for each. The chain of stop
    // tests would be twice as long as the depth limit, so match gives kTooComplex.
    for (int i = 0; i < 2 * kMaxRegexpMatchDepth; ++i) pattern += "a+";
    EXPECT_EQ(compiled(pattern).match(std::string(2 * kMaxRegexpMatchDepth, 'a')), RegexpResult::kTooComplex);
}

TEST(RegexpLimits, EmptyRoundsEnd) {
    // Closures over bodies that can match nothing, such as (a*)* and (x?)*. A round that consumes
    // no byte must end the closure, or it would repeat at the same position forever.
    EXPECT_EQ(compiled("(a*)*b").match("aab"), RegexpResult::kMatch);
    EXPECT_EQ(compiled("(?:x?){3}y").match("y"), RegexpResult::kMatch);
    RegexpSpan found;
    EXPECT_EQ(compiled("(x?)*y").search("y", 0, found), RegexpResult::kMatch);
}

// A `)` where an item starts stands for itself.
TEST(RegexpCompile, AClosingParenthesisAloneIsAByte) {
    // Contrast "abc)", which fails with "unexpected character" because there the ')' follows an
    // item.
    EXPECT_EQ(compiled(")").match(")"), RegexpResult::kMatch);
}

TEST(RegexpLimits, LongSubjectsMatchPastAnyCount) {
    const std::string subject(200000, 'a');
    // One closure runs over 200,000 bytes, and the result must still be kMatch rather than
    // kTooComplex.
    EXPECT_EQ(compiled("a*").match(subject), RegexpResult::kMatch);
}

}  // namespace
}  // namespace squirrel::stdlib
