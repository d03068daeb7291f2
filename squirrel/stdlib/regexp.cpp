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
    const int32_t first = program_.nodes[program_.root].a;
    if (first == kNoNode) return;
    const RegexpNode& node = program_.nodes[first];
    anchored_ = node.op == RegexpOp::kBeginning;
    if (node.op == RegexpOp::kByte) firstByte_ = node.byte;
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
    for (size_t at = 0; at <= lastStart; ++at) {
        if (firstByte_ >= 0) {
            const void* next = at < rest.size() ? std::memchr(rest.data() + at, firstByte_, rest.size() - at) : nullptr;
            if (next == nullptr) break;
            at = static_cast<size_t>(static_cast<const char*>(next) - rest.data());
        }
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
