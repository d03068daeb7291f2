// One pass with a 256-entry separator table; pieces are views into the text.

#include "squirrel/stdlib/split.h"

#include <array>

namespace squirrel::stdlib {

SplitResult split(std::string_view text, std::string_view separators, std::vector<std::string_view>& pieces) {
    pieces.clear();
    if (separators.empty()) return SplitResult::kEmptySeparators;
    std::array<bool, 256> isSeparator{};
    for (const char c : separators) isSeparator[static_cast<uint8_t>(c)] = true;
    size_t begin = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isSeparator[static_cast<uint8_t>(text[i])]) continue;
        if (i > begin) pieces.push_back(text.substr(begin, i - begin));
        begin = i + 1;
    }
    return SplitResult::kOk;
}

}  // namespace squirrel::stdlib
