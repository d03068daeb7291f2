#pragma once
// Runs a RegexpProgram against one subject by the string library's matching rules, which are not those
// of a backtracking engine:
// - a sequence matches node after node, each at the end of the one before, and never goes back to try
//   another way for an earlier node;
// - an alternation takes its left sequence if the whole of it matches (alone, not with what follows
//   the alternation), else its right one;
// - a closure repeats its node; after each round it tries the node that follows it (in its sequence,
//   else what follows the enclosing group, with the node after that as its own follower) unless that
//   node is a closure that may match nothing, and stops once the follower matches and its count
//   allows; it also stops at the end of the subject or at its maximum;
// - `\b` holds at the beginning before a non-space, at the end after a non-space, and where exactly one
//   of a byte and the next is a space; `\B` everywhere else;
// - a group records its span only when its number is the next one due in this attempt, which each
//   group entered makes due, whether it then matches or not (so a group entered again, or after a
//   later one, keeps what it had; `(\d+) ([a-zA-Z]+)(\p)` reports its third group as 0-0, entered and
//   failed first while the closure before it tested what follows); a failing group forgets its span,
//   and spans recorded by a failed attempt stay until overwritten.
// Where the original would read past the end of the subject (`.` or a class at the end), the match
// fails instead. Work is bounded: nesting of calls by kMaxRegexpMatchDepth and the nodes tried per
// search by kMaxRegexpMatchSteps, after which the matcher reports that it gave up.

#include <cstddef>
#include <span>
#include <string_view>

#include "squirrel/stdlib/regexp_program.h"

namespace squirrel::stdlib {

constexpr int kMaxRegexpMatchDepth = 256;
constexpr int64_t kMaxRegexpMatchSteps = int64_t{1} << 25;

// Byte offsets of a match, end exclusive.
struct RegexpSpan {
    size_t begin = 0;
    size_t end = 0;
    bool operator==(const RegexpSpan&) const = default;
};

// A group's span as the matcher keeps it: where it began (-1: nowhere) and its length.
struct RegexpCapture {
    ptrdiff_t begin = -1;
    ptrdiff_t length = 0;
};

class RegexpMatcher {
public:
    static constexpr ptrdiff_t kFailed = -1;

    // The subject's beginning for `^` and `\b` is `beginning`; `captures` (program.captureCount
    // entries, or empty when not wanted) keep their contents from one attempt to the next.
    RegexpMatcher(const RegexpProgram& program, std::string_view subject, size_t beginning,
                  std::span<RegexpCapture> captures)
        : program_(program), subject_(subject), bol_(static_cast<ptrdiff_t>(beginning)), captures_(captures) {}

    // Matches the whole expression starting at byte `at`: the end of the match, or kFailed.
    ptrdiff_t matchAt(size_t at);
    // True once the work limit was hit; every later result is then kFailed and means nothing.
    bool gaveUp() const { return gaveUp_; }

private:
    ptrdiff_t matchNode(int32_t index, ptrdiff_t at, int32_t next);
    ptrdiff_t matchGroup(const RegexpNode& node, ptrdiff_t at, int32_t next);
    ptrdiff_t matchAlternation(const RegexpNode& node, ptrdiff_t at);
    ptrdiff_t matchRepeat(const RegexpNode& node, ptrdiff_t at, int32_t next);
    bool atWordBoundary(ptrdiff_t at) const;

    const RegexpProgram& program_;
    std::string_view subject_;
    ptrdiff_t bol_;
    std::span<RegexpCapture> captures_;
    int32_t nextCapture_ = 0;
    int depth_ = 0;
    int64_t steps_ = 0;
    bool gaveUp_ = false;
};

}  // namespace squirrel::stdlib
