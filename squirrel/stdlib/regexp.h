#pragma once
// The string library's regular expressions (the `regexp` class): a pattern compiled once into a
// compact node array (regexp_compiler.h), then `match`, `search` from a start index, `capture` of the
// whole match and every group, and `subexpcount`, over byte strings. Syntax and matching rules are
// described in regexp_compiler.h and regexp_matcher.h.
//
// To bind it, the VM supplies: the pattern and subject strings as bytes; a place to keep the compiled
// Regexp with the instance; the runtime errors "parameter N has an invalid type ..." for a non-string,
// the compile error text as the error of `regexp(pattern)`, "slice out of range" for
// RegexpResult::kStartOutOfRange, and an error of its choice for kTooComplex (a search that would take
// unbounded time); and the result objects: `search` a table {begin, end}, `capture` an array of such
// tables (one per subexpCount()), null for kNoMatch.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "squirrel/stdlib/regexp_matcher.h"
#include "squirrel/stdlib/regexp_program.h"

namespace squirrel::stdlib {

enum class RegexpResult : uint8_t {
    kMatch,
    kNoMatch,
    kTooComplex,       // the work limit was reached before an answer
    kStartOutOfRange,  // a start index below 0 or past the end of the subject
};

class Regexp {
public:
    // The compiled pattern, or nullopt with `error` set to the text scripts see.
    static std::optional<Regexp> compile(std::string_view pattern, std::string_view& error);

    // The whole match and one per capturing group.
    int32_t subexpCount() const { return program_.captureCount; }

    // Whether the expression, tried at the first byte, matches exactly the whole subject.
    RegexpResult match(std::string_view subject) const;
    // The first match starting at `start` or later, but never at the very end of the subject; offsets
    // count from the beginning of `subject`, while `^` and `\b` see `start` as the beginning.
    RegexpResult search(std::string_view subject, int64_t start, RegexpSpan& found) const;
    // Like search, with the span of every group: `captures` is resized to subexpCount() entries, and a
    // group that matched nothing, or nothing but an empty string, is 0-0, as the original reports it.
    RegexpResult capture(std::string_view subject, int64_t start, std::vector<RegexpSpan>& captures) const;

private:
    explicit Regexp(RegexpProgram program) : program_(std::move(program)) {}
    RegexpResult find(std::string_view subject, int64_t start, std::span<RegexpCapture> captures,
                      RegexpSpan& found) const;

    RegexpProgram program_;
};

}  // namespace squirrel::stdlib
