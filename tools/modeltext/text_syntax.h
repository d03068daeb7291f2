#pragma once
// The pieces of modeltext's text form: lines of words, numbers that read back to the same bits,
// names in quotes, and raw bytes in hexadecimal.
//
// A line is a field name followed by its values, separated by spaces or tabs; '#' starts a comment
// line; blank lines are ignored. A quoted word may hold spaces, and escapes \" \\ and \xNN.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/file_fields.h"

namespace modeltext {

// A mistake in a text, at a line (from 1). Thrown inside the library only; every entry point
// turns it into its result.
struct TextError : std::runtime_error {
    TextError(std::size_t line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message), line(line) {}
    std::size_t line;
};

struct TextLine {
    std::size_t number = 0;
    std::vector<std::string> words;  // quoted words keep their quotes
};

std::vector<TextLine> splitTextLines(std::string_view text);

// The shortest decimal that reads back to the same float; infinities as inf and -inf, NaN as
// nan:0x followed by its eight hexadecimal digits of bits.
std::string formatFloat(float value);
float parseFloat(const TextLine& line, const std::string& word);
std::int64_t parseInteger(const TextLine& line, const std::string& word, std::int64_t low, std::int64_t high);

// A Shift-JIS name in quotes: as UTF-8 when it converts to UTF-8 and back to the same bytes, else
// with \xNN for every byte outside printable ASCII.
std::string quoteName(std::string_view shiftJis);
// The Shift-JIS bytes of a quoted name: escapes give their bytes, other text is converted from
// UTF-8.
std::string unquoteName(const TextLine& line, const std::string& word);

// Bytes as two-digit hexadecimal numbers separated by spaces, and back from words.
std::string formatHexBytes(std::string_view bytes);
std::string parseHexBytes(const TextLine& line, std::size_t firstWord);

// The bytes of a name field after its NUL, without the zeros at their end.
std::string_view nameTail(const model::NameField& field);
// The field of a name and the bytes after its NUL.
model::NameField nameFieldOf(std::size_t line, const std::string& name, const std::string& tail);

}  // namespace modeltext
