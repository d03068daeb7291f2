/*
 * Splits text into numbered lines of words and converts single words to and from floats, bounded
 * integers, quoted Shift-JIS names and hexadecimal bytes, throwing TextError with the line's
 * number on bad input. splitTextLines yields the TextLines that every parse function takes, and
 * quoted words keep their quotes for unquoteName to strip. Each format function has a parse
 * counterpart that reads its output back. nameTail and nameFieldOf split and rebuild a name field
 * around its first NUL.
 */
#include "tools/modeltext/text_syntax.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/shift_jis.h"

namespace modeltext {
namespace {

// Lowercase only, so written hexadecimal is lowercase, while hexValue reads either case.
constexpr char kHexDigits[] = "0123456789abcdef";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string hexByte(unsigned char byte) {
    // High nibble first, so 0xA7 becomes "a7".
    return {kHexDigits[byte >> 4], kHexDigits[byte & 15]};
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Callers test for -1 to reject a character that is not a hexadecimal digit.
    return -1;
}

bool printableAscii(unsigned char c) {
    // DEL and control bytes fall outside, so quoteName escapes them.
    return c >= 0x20 && c < 0x7F;
}

}  // namespace

std::vector<TextLine> splitTextLines(std::string_view text) {
    std::vector<TextLine> lines;
    // Counts every line of the text, blank and comment lines too, so errors name the line as it
    // appears in the source.
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t feed = text.find('\n');
        std::string_view content = text.substr(0, feed);
        // Without a newline the rest is the last line; a final newline adds no empty line, because
        // the loop stops once the text is empty.
        text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
        // Drops one carriage return, so CRLF text splits the same as LF text.
        if (!content.empty() && content.back() == '\r') content.remove_suffix(1);

        TextLine line{number, {}};
        std::size_t i = 0;
        while (i < content.size()) {
            if (isBlank(content[i])) {
                ++i;
                continue;
            }
            // '#' starts a comment only as a line's first word; later it is part of a word.
            if (line.words.empty() && content[i] == '#') break;
            const std::size_t start = i;
            if (content[i] == '"') {
                // A backslash skips the next character so \" does not end the word; a trailing
                // backslash can step past the end, which the next check catches.
                ++i;
                while (i < content.size() && content[i] != '"') i += content[i] == '\\' ? 2 : 1;
                if (i >= content.size()) throw TextError(number, "a quoted name has no closing quote");
                // Keeps the closing quote; a character directly after it starts a new word, so
                // "a"b gives two words.
                ++i;
            } else {
                while (i < content.size() && !isBlank(content[i])) ++i;
            }
            line.words.emplace_back(content.substr(start, i - start));
        }
        // Blank and comment-only lines leave no TextLine.
        if (!line.words.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

std::string formatFloat(float value) {
    if (std::isnan(value)) {
        // Reading the bits keeps the NaN's sign and payload.
        const auto bits = std::bit_cast<std::uint32_t>(value);
        std::string text = "nan:0x";
        for (int shift = 28; shift >= 0; shift -= 4) text += kHexDigits[(bits >> shift) & 15];
        return text;
    }
    char buffer[32];
    // std::to_chars without a precision gives the shortest text that reads back to the same float.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

float parseFloat(const TextLine& line, const std::string& word) {
    // "nan:0x" and eight digits make fourteen characters.
    if (word.rfind("nan:0x", 0) == 0 && word.size() == 14) {
        std::uint32_t bits = 0;
        const auto result = std::from_chars(word.data() + 6, word.data() + word.size(), bits, 16);
        const float value = std::bit_cast<float>(bits);
        // Rejects bits that are not a NaN, such as nan:0x3f800000, which is 1.0.
        if (result.ec == std::errc{} && result.ptr == word.data() + word.size() && std::isnan(value)) return value;
        throw TextError(line.number, "\"" + word + "\" is not the bits of a NaN");
    }
    float value = 0;
    // The whole word must be consumed; from_chars takes inf and -inf but no leading '+'.
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    if (result.ec != std::errc{} || result.ptr != word.data() + word.size())
        throw TextError(line.number, "\"" + word + "\" is not a number");
    return value;
}

std::int64_t parseInteger(const TextLine& line, const std::string& word, std::int64_t low, std::int64_t high) {
    std::int64_t value = 0;
    // A word beyond the 64-bit range fails here and is reported as not a whole number.
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    if (result.ec != std::errc{} || result.ptr != word.data() + word.size())
        throw TextError(line.number, "\"" + word + "\" is not a whole number");
    // Both bounds are inclusive.
    if (value < low || value > high) {
        throw TextError(line.number, word + " is outside " + std::to_string(low) + " … " + std::to_string(high));
    }
    return value;
}

std::string quoteName(std::string_view shiftJis) {
    const auto utf8 = platform::shiftJisToUtf8(shiftJis);
    // UTF-8 is used only if converting it back gives exactly the original bytes; otherwise the raw
    // bytes are quoted.
    const bool asUtf8 = utf8 && platform::utf8ToShiftJis(*utf8) == std::string(shiftJis);
    const std::string_view text = asUtf8 ? std::string_view(*utf8) : shiftJis;
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Quotes and backslashes get a backslash in both modes.
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (printableAscii(byte) || (asUtf8 && byte >= 0x80)) {
            quoted += c;
        } else {
            // In raw mode every byte from 0x80 up is escaped too, so byte 0x82 becomes \x82.
            quoted += "\\x" + hexByte(byte);
        }
    }
    return quoted + "\"";
}

std::string unquoteName(const TextLine& line, const std::string& word) {
    if (word.size() < 2 || word.front() != '"' || word.back() != '"')
        throw TextError(line.number, word + " is not a quoted name");
    std::string bytes, pendingUtf8;
    // Unescaped text is converted as one run, since a multibyte UTF-8 character has to be
    // converted whole; escaped bytes go straight into the result.
    const auto flush = [&] {
        if (pendingUtf8.empty()) return;
        const auto converted = platform::utf8ToShiftJis(pendingUtf8);
        if (!converted) throw TextError(line.number, "\"" + pendingUtf8 + "\" cannot be written in Shift-JIS");
        bytes += *converted;
        pendingUtf8.clear();
    };
    for (std::size_t i = 1; i + 1 < word.size(); ++i) {
        if (word[i] != '\\') {
            pendingUtf8 += word[i];
            continue;
        }
        flush();
        // A backslash right before the closing quote reads as '\0' and falls through to the error.
        const char escaped = i + 2 < word.size() ? word[i + 1] : '\0';
        if (escaped == '"' || escaped == '\\') {
            bytes += escaped;
            ++i;
        } else if (escaped == 'x' && i + 3 < word.size() && hexValue(word[i + 2]) >= 0 && hexValue(word[i + 3]) >= 0) {
            // For example, \x82 gives 8 * 16 + 2 = 130.
            bytes += static_cast<char>(hexValue(word[i + 2]) * 16 + hexValue(word[i + 3]));
            i += 3;
        } else {
            throw TextError(line.number, "unknown escape in " + word + " (only \\\" \\\\ and \\xNN)");
        }
    }
    flush();
    return bytes;
}

std::string formatHexBytes(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        if (!text.empty()) text += ' ';
        text += hexByte(static_cast<unsigned char>(c));
    }
    return text;
}

std::string parseHexBytes(const TextLine& line, std::size_t firstWord) {
    std::string bytes;
    for (std::size_t i = firstWord; i < line.words.size(); ++i) {
        const std::string& word = line.words[i];
        // firstWord lets callers skip the field name; nothing left gives an empty string.
        if (word.size() != 2 || hexValue(word[0]) < 0 || hexValue(word[1]) < 0)
            throw TextError(line.number, "\"" + word + "\" is not a byte in two hexadecimal digits");
        bytes += static_cast<char>(hexValue(word[0]) * 16 + hexValue(word[1]));
    }
    return bytes;
}

std::string_view nameTail(const model::NameField& bytes) {
    const std::string_view field(bytes.data(), bytes.size());
    const std::size_t nul = field.find('\0');
    // With no NUL the name fills the field, so there is no tail.
    if (nul == std::string_view::npos) return {};
    // Only zeros at the end are dropped; zeros inside the tail stay.
    std::string_view tail = field.substr(nul + 1);
    while (!tail.empty() && tail.back() == '\0') tail.remove_suffix(1);
    return tail;
}

}  // namespace modeltext

namespace modeltext {

model::NameField nameFieldOf(std::size_t line, const std::string& name, const std::string& tail) {
    // Zero-filled, so the NUL after the name and any padding are already zero.
    model::NameField field{};
    // The name ends at its first NUL, so a NUL inside it would split it.
    if (name.find('\0') != std::string::npos) throw TextError(line, "a name cannot hold \\x00");
    // The name, its NUL and the tail together must fit in the field.
    if (name.size() + 1 + tail.size() > field.size()) {
        throw TextError(line, "the name and its tail need " + std::to_string(name.size() + 1 + tail.size()) +
                                  " bytes; the field has 257");
    }
    std::copy(name.begin(), name.end(), field.begin());
    // The tail starts one byte after the name, leaving that byte as the NUL.
    std::copy(tail.begin(), tail.end(), field.begin() + static_cast<std::ptrdiff_t>(name.size()) + 1);
    return field;
}

}  // namespace modeltext
