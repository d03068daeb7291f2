/*
 * Splits definition text into entries by finding each ':' and the ']' after it, stripping line
 * breaks from the key and value text, then splitting the values at commas.
 */
#include "model/definition_text.h"

namespace model {
namespace {

std::string withoutLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c != '\r' && c != '\n') out += c;
    }
    return out;
}

void splitValues(const std::string& text, DefinitionEntry& entry) {
    std::size_t commas = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ',') continue;
        const std::size_t index = commas;
        // Values past the fifth are counted but not stored. Example: "a,b," stores a, b and "",
        // counts 2 commas, and since it ends with a comma the count is 2.
        if (index < entry.values.size()) entry.values[index] = text.substr(start, std::min(i - start, kMaxValueLength));
        if (i < text.size()) ++commas;
        start = i + 1;
    }
    const bool endsWithComma = !text.empty() && text.back() == ',';
    entry.count = static_cast<std::int32_t>(endsWithComma ? commas : commas + 1);
}

}  // namespace

DefinitionText parseDefinitionText(std::string_view text) {
    DefinitionText result;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // The line breaks between entries are dropped; the entry begins after them.
        while (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n')) ++pos;
        const std::size_t colon = text.find(':', pos);
        // With no ':' left, parsing stops without setting unterminatedOffset.
        if (colon == std::string_view::npos) break;
        // The character after ':' is skipped unread; the values run to the next ']'.
        const std::size_t close = colon + 2 <= text.size() ? text.find(']', colon + 2) : std::string_view::npos;
        if (close == std::string_view::npos) {
            result.unterminatedOffset = pos;
            break;
        }
        DefinitionEntry& entry = result.entries.emplace_back();
        entry.offset = pos;
        entry.key = withoutLineBreaks(text.substr(pos, colon - pos));
        splitValues(withoutLineBreaks(text.substr(colon + 2, close - colon - 2)), entry);
        // Any text between ']' and the next ':' (other than line breaks) becomes part of the next
        // key.
        pos = close + 1;
    }
    return result;
}

std::string definitionDirectory(std::string_view path) {
    // Only backslashes count as separators: "a\b\m.txt" gives "a\b\".
    const std::size_t slash = path.rfind('\\');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

}  // namespace model
