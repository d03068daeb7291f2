#pragma once
// The .x reader's line-and-token scanner over the text in memory.
//
// Lines: a line feed ends a line, and a carriage return right before it belongs to the break, so
// files saved with CR LF and with LF read alike; text after the last line feed is not read. A
// bare CR is an ordinary character.
//
// Template lines (findKeywordLine): a line matches a name when its characters spell the name with
// spaces skipped anywhere (not tabs), and the character right after the name is a space or '{'.
// So "Mesh {" and "  Mesh body {" match "Mesh"; "MeshNormals {", "template Mesh {" and a "Mesh"
// whose brace is on the next line do not.
//
// Tokens (nextToken): from the cursor, spaces are skipped and every other character joins the token
// until ',' or ';' ends it; a separator met while the token is empty is skipped. A line's end does
// not end a token: it goes on at the start of the next line. Tokens keep at most 256 characters.
// The cursor is left on the separator.
//
// Fast: lines are not copied; a line's end is found with memchr when the cursor reaches it, and a
// token that lies whole within its line is handed out as a view of the text.

#include <array>
#include <cstddef>
#include <string_view>

namespace model {

class XScanner {
public:
    static constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);
    static constexpr std::size_t kMaxToken = 256;

    explicit XScanner(std::string_view text);

    std::size_t lineCount() const;
    // Lines are named by the offset of their first character.
    std::size_t firstLine() const { return end_ == 0 ? kNoLine : 0; }
    std::size_t lineAfter(std::size_t line) const;
    // The first line from `from` on that matches name; kNoLine when none does.
    std::size_t findKeywordLine(std::size_t from, std::string_view name) const;
    bool lineMatches(std::size_t line, std::string_view name) const;

    // The cursor to the start of a line (kNoLine: the end of the text).
    void moveToLine(std::size_t line);
    // The line the cursor is on.
    std::size_t cursorLine() const { return lineStart_; }
    std::size_t cursorOffset() const { return pos_; }
    std::size_t bytesLeft() const { return end_ - pos_; }
    // Where the last token began.
    std::size_t tokenOffset() const { return tokenStart_; }

    // The next token; false with an empty token at the end of the lines. The view lasts until the
    // next call.
    bool nextToken(std::string_view& token);

private:
    std::size_t contentEnd(std::size_t line, std::size_t& next) const;
    // Moves the cursor to the next line; false at the end of the text.
    bool advanceLine();
    // Moves the cursor past line ends to a character; false at the end of the text.
    bool atCharacter();

    std::string_view text_;
    std::size_t end_;  // just after the last line feed
    std::size_t lineStart_ = 0, lineEnd_ = 0, nextLine_ = 0, pos_ = 0, tokenStart_ = 0;
    std::array<char, kMaxToken> buffer_{};
};

}  // namespace model
