// Search tries the compiled expression at each start position in turn; a leading `^`, byte or class
// narrows the positions tried without changing which match is found.

#include "squirrel/stdlib/regexp.h"

#include <cstring>
#include <utility>

#include "squirrel/stdlib/regexp_compiler.h"

namespace squirrel::stdlib {

std::optional<Regexp> Regexp::compile(std::string_view pattern, std::string_view& error) {
    RegexpProgram program;
    error = compileRegexp(pattern, program);
    if (!error.empty()) return std::nullopt;
    return Regexp(std::move(program));
}

Regexp::Regexp(RegexpProgram program) : program_(std::move(program)) {
    // Whatever a match must begin with: the first node, looking into groups and into closures that
    // need at least one round.
    int32_t first = program_.root;
    while (first != kNoNode) {
        const RegexpNode& node = program_.nodes[first];
        if (node.op == RegexpOp::kGroup || (node.op == RegexpOp::kRepeat && node.b > 0)) {
            first = node.a;
            continue;
        }
        anchored_ = node.op == RegexpOp::kBeginning;
        if (node.op == RegexpOp::kByte) firstByte_ = node.byte;
        if (node.op == RegexpOp::kByteSet) {
            hasFirstBytes_ = true;
            firstBytes_ = program_.sets[node.a];
        }
        break;
    }
}

size_t Regexp::nextCandidate(std::string_view subject, size_t at) const {
    if (firstByte_ >= 0) {
        const void* found =
            at < subject.size() ? std::memchr(subject.data() + at, firstByte_, subject.size() - at) : nullptr;
        return found == nullptr ? subject.size() + 1
                                : static_cast<size_t>(static_cast<const char*>(found) - subject.data());
    }
    if (hasFirstBytes_) {
        while (at < subject.size() && !firstBytes_.has(static_cast<uint8_t>(subject[at]))) ++at;
        return at < subject.size() ? at : subject.size() + 1;
    }
    return at;
}

RegexpResult Regexp::match(std::string_view subject) const {
    RegexpMatcher matcher(program_, subject, 0, {});
    const ptrdiff_t end = matcher.matchAt(0);
    if (matcher.gaveUp()) return RegexpResult::kTooComplex;
    return end == static_cast<ptrdiff_t>(subject.size()) ? RegexpResult::kMatch : RegexpResult::kNoMatch;
}

RegexpResult Regexp::search(std::string_view subject, int64_t start, RegexpSpan& found) const {
    return find(subject, start, {}, found);
}

RegexpResult Regexp::capture(std::string_view subject, int64_t start, std::vector<RegexpSpan>& captures) const {
    captures.resize(static_cast<size_t>(program_.captureCount));
    RegexpSpan found;
    return find(subject, start, captures, found);
}

RegexpResult Regexp::find(std::string_view subject, int64_t start, std::span<RegexpSpan> captures,
                          RegexpSpan& found) const {
    if (start < 0 || static_cast<uint64_t>(start) > subject.size()) return RegexpResult::kStartOutOfRange;
    const std::string_view rest = subject.substr(static_cast<size_t>(start));
    RegexpMatcher matcher(program_, rest, static_cast<size_t>(start), captures);
    const size_t lastStart = anchored_ ? 0 : rest.size();
    for (size_t at = nextCandidate(rest, 0); at <= lastStart; at = nextCandidate(rest, at + 1)) {
        const ptrdiff_t end = matcher.matchAt(at);
        if (matcher.gaveUp()) return RegexpResult::kTooComplex;
        if (end != RegexpMatcher::kFailed) {
            found = {static_cast<size_t>(start) + at, static_cast<size_t>(start) + static_cast<size_t>(end)};
            return RegexpResult::kMatch;
        }
    }
    return RegexpResult::kNoMatch;
}

}  // namespace squirrel::stdlib
