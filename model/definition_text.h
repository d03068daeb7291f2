#pragma once
// The model definition text: a sequence of entries KEY:[value,value,...].
//
// The key is every character before the next ':' (line breaks dropped, nothing trimmed); the
// character after the ':' is skipped unread; the value text runs to the next ']' (line breaks
// dropped) and is split at commas into at most 5 values of at most 127 characters. The count is the
// number of commas plus one, or the number of commas when the text ends with one (an empty text is
// one empty value). An entry without its ']' before the end of the text is ignored.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace model {

inline constexpr std::size_t kMaxDefinitionBytes = 1u << 20;
inline constexpr int kMaxDefinitionValues = 5;
inline constexpr std::size_t kMaxValueLength = 127;

struct DefinitionEntry {
    std::string key;
    std::array<std::string, kMaxDefinitionValues> values;
    std::int32_t count = 0;
    std::size_t offset = 0;  // of the key's first character other than a line break
};

struct DefinitionText {
    std::vector<DefinitionEntry> entries;
    // Where an entry begins that has no ']' (and is ignored); npos when there is none.
    std::size_t unterminatedOffset = std::string_view::npos;
};

DefinitionText parseDefinitionText(std::string_view text);

// The folder of a definition path: up to and including its last backslash; "" (the game folder)
// when it has none.
std::string definitionDirectory(std::string_view path);

}  // namespace model
