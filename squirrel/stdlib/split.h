#pragma once
// The string library's split(str, separators): the pieces of a byte string between separator bytes
// (any byte of `separators`), leaving out empty pieces, so "a,,b" and ",a,b," both give a and b.
// The VM builds the array of strings from the views and checks the arguments; kEmptySeparators is the
// error "empty separators string".

#include <string_view>
#include <vector>

namespace squirrel::stdlib {

enum class SplitResult : uint8_t { kOk, kEmptySeparators };

// Replaces the contents of `pieces` (views into `text`).
SplitResult split(std::string_view text, std::string_view separators, std::vector<std::string_view>& pieces);

}  // namespace squirrel::stdlib
