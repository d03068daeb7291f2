#pragma once
// Runs a RegexpProgram against one subject. The matching rules are the string library's, not those
// of a backtracking engine:
// - a sequence matches node after node, each at the end of the one before, and never goes back to
//   try another way for an earlier node;
// - an alternation takes its first branch that matches (the branch alone, not what follows it);
// - a closure repeats its node; after each round, once its minimum is met, it stops if the node
//   that follows it (RegexpNode::follow) would match there (not asked when that node is itself a
//   closure that may match nothing), else it goes on up to its maximum or the end of the subject.
//   So `<.+>` finds `<a>` in `<a><b>`, and `x.*y` does not match "xy". A round that consumes
//   nothing ends the closure there, its count taken as met;
// - `\b` holds at the start before a non-space, at the end after a non-space, and between a byte
//   and the next where exactly one of them is a space; `\B` everywhere else;
// - captures are numbered by their `(`; a group records its span only if no group of its number or
//   a later one was entered before in this attempt. A group first entered while a closure tests
//   what follows it, or by an earlier round of a closure, keeps that first result (cleared if it
//   failed): `(\d+) ([a-zA-Z]+)(\p)` reports its third group as 0-0, as the reference does.
// Work is bounded: nesting of calls by kMaxRegexpMatchDepth and the nodes tried per search by
// kMaxRegexpMatchSteps, after which the matcher reports that it gave up.

#include <cstddef>
#include <span>
#include <string_view>

#include "squirrel/stdlib/regexp_program.h"

namespace squirrel::stdlib {

constexpr int kMaxRegexpMatchDepth = 256;
constexpr int64_t kMaxRegexpMatchSteps = int64_t{1} << 25;

// Byte offsets of a match, end exclusive; a group that took no part is 0-0.
struct RegexpSpan {
    size_t begin = 0;
    size_t end = 0;
    bool operator==(const RegexpSpan&) const = default;
};

class RegexpMatcher {
public:
    static constexpr ptrdiff_t kFailed = -1;

    // `captures` receives the whole match and each group (program.captureCount entries), or is
    // empty when only the extent of the match is wanted. Recorded spans are offset by `base`, the
    // position of `subject` in the string the caller counts in.
    RegexpMatcher(const RegexpProgram& program, std::string_view subject, size_t base, std::span<RegexpSpan> captures)
        : program_(program), subject_(subject), base_(base), captures_(captures) {}

    // Matches the whole expression starting at byte `at`: the end of the match, or kFailed.
    ptrdiff_t matchAt(size_t at);
    // True once the work limit was hit; every later result is then kFailed and means nothing.
    bool gaveUp() const { return gaveUp_; }

private:
    ptrdiff_t matchNode(int32_t index, ptrdiff_t at);
    ptrdiff_t matchSequence(int32_t first, ptrdiff_t at);
    ptrdiff_t matchGroup(const RegexpNode& node, ptrdiff_t at);
    ptrdiff_t matchRepeat(const RegexpNode& node, ptrdiff_t at);
    bool atWordBoundary(ptrdiff_t at) const;

    const RegexpProgram& program_;
    std::string_view subject_;
    size_t base_;
    std::span<RegexpSpan> captures_;
    int32_t nextCapture_ = 0;
    int depth_ = 0;
    int64_t steps_ = 0;
    bool gaveUp_ = false;
};

}  // namespace squirrel::stdlib
