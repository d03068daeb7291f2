// Fuzzes the regular expressions: the input is a pattern, a NUL byte, then a subject. The pattern is
// compiled; if it compiles, it is matched, searched from two start indexes, and captured against the
// subject. Nothing may crash, read outside either string or run away; results must stay in bounds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "squirrel/stdlib/regexp.h"

using squirrel::stdlib::Regexp;
using squirrel::stdlib::RegexpResult;
using squirrel::stdlib::RegexpSpan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string_view pattern = input.substr(0, split);
    const std::string_view subject = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    std::string_view error;
    const std::optional<Regexp> regexp = Regexp::compile(pattern, error);
    if (!regexp) {
        if (error.empty()) std::abort();
        return 0;
    }
    regexp->match(subject);
    for (const int64_t start : {int64_t{0}, static_cast<int64_t>(subject.size() / 2)}) {
        RegexpSpan found;
        if (regexp->search(subject, start, found) == RegexpResult::kMatch &&
            (found.begin < static_cast<size_t>(start) || found.begin > found.end || found.end > subject.size())) {
            std::abort();
        }
        std::vector<RegexpSpan> captures;
        if (regexp->capture(subject, start, captures) == RegexpResult::kMatch) {
            if (captures.size() != static_cast<size_t>(regexp->subexpCount())) std::abort();
            for (const RegexpSpan& span : captures) {
                if (span.begin > span.end || span.end > subject.size()) std::abort();
            }
        }
    }
    return 0;
}
