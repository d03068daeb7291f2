// A search tries the expression at every position from the start to the last byte (never at the end of
// the subject, as the original does not), keeping the groups' spans from one attempt to the next.

#include "squirrel/stdlib/regexp.h"

#include "squirrel/stdlib/regexp_compiler.h"

namespace squirrel::stdlib {

std::optional<Regexp> Regexp::compile(std::string_view pattern, std::string_view& error) {
    RegexpProgram program;
    // An empty error view means success; any other text is the message scripts see, and no Regexp
    // is built.
    error = compileRegexp(pattern, program);
    if (!error.empty()) return std::nullopt;
    return Regexp(std::move(program));
}

RegexpResult Regexp::match(std::string_view subject) const {
    // One attempt at offset 0 with no capture storage; a match that ends early, like 'ab' in 'abc'
    // ending at 2, is kNoMatch.
    RegexpMatcher matcher(program_, subject, 0, {});
    const ptrdiff_t end = matcher.matchAt(0);
    // The work limit is checked before the end offset, which is no answer once the matcher gave
    // up.
    if (matcher.gaveUp()) return RegexpResult::kTooComplex;
    return end == static_cast<ptrdiff_t>(subject.size()) ? RegexpResult::kMatch : RegexpResult::kNoMatch;
}

RegexpResult Regexp::search(std::string_view subject, int64_t start, RegexpSpan& found) const {
    return find(subject, start, {}, found);
}

RegexpResult Regexp::capture(std::string_view subject, int64_t start, std::vector<RegexpSpan>& captures) const {
    // One slot for each subexpCount() entry, handed to the matcher through find.
    std::vector<RegexpCapture> kept(static_cast<size_t>(program_.captureCount));
    RegexpSpan found;
    const RegexpResult result = find(subject, start, kept, found);
    captures.clear();
    for (const RegexpCapture& c : kept) {
        // Any length not above zero reports 0-0, so an unmatched group and an empty one look
        // alike.
        if (c.length > 0)
            captures.push_back({static_cast<size_t>(c.begin), static_cast<size_t>(c.begin + c.length)});
        else
            captures.push_back({});
    }
    return result;
}

RegexpResult Regexp::find(std::string_view subject, int64_t start, std::span<RegexpCapture> captures,
                          RegexpSpan& found) const {
    // start may equal the size: for 'abc', start 3 passes here but the loop below never runs, so
    // the result is kNoMatch; start 4 is kStartOutOfRange.
    if (start < 0 || static_cast<uint64_t>(start) > subject.size()) return RegexpResult::kStartOutOfRange;
    // One matcher serves every position, built with start so that ^ and \b treat it as the
    // beginning.
    RegexpMatcher matcher(program_, subject, static_cast<size_t>(start), captures);
    for (auto at = static_cast<size_t>(start); at < subject.size(); ++at) {
        const ptrdiff_t end = matcher.matchAt(at);
        if (matcher.gaveUp()) return RegexpResult::kTooComplex;
        if (end != RegexpMatcher::kFailed) {
            found = {at, static_cast<size_t>(end)};
            return RegexpResult::kMatch;
        }
    }
    return RegexpResult::kNoMatch;
}

}  // namespace squirrel::stdlib
