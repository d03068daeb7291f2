/*
 * Walks .x text held in memory with one cursor. The constructor fixes the end just after the last
 * line feed and puts the cursor on the first line. moveToLine and advanceLine set the cursor's
 * line bounds through contentEnd, and nextToken reads from pos_ onwards. lineAfter, lineMatches
 * and findKeywordLine only read the text and leave the cursor where it is, so a search can look
 * ahead of what has been tokenised.
 */
#include "model/x_mesh_scanner.h"

#include <algorithm>
#include <cstring>

namespace model {

XScanner::XScanner(std::string_view text) : text_(text) {
    const std::size_t lastFeed = text.rfind('\n');
    // Text with no line feed gives an end of 0, and so no lines at all.
    end_ = lastFeed == std::string_view::npos ? 0 : lastFeed + 1;
    moveToLine(firstLine());
}

std::size_t XScanner::lineCount() const {
    return static_cast<std::size_t>(std::count(text_.begin(), text_.begin() + end_, '\n'));
}

std::size_t XScanner::contentEnd(std::size_t line, std::size_t& next) const {
    // Only called with a line below end_, and the byte at end_ - 1 is a line feed, so memchr
    // always finds one.
    const char* feed = static_cast<const char*>(std::memchr(text_.data() + line, '\n', end_ - line));
    const std::size_t feedAt = static_cast<std::size_t>(feed - text_.data());
    next = feedAt + 1;
    return feedAt > line && text_[feedAt - 1] == '\r' ? feedAt - 1 : feedAt;
}

std::size_t XScanner::lineAfter(std::size_t line) const {
    if (line == kNoLine || line >= end_) return kNoLine;
    std::size_t next = 0;
    contentEnd(line, next);
    // After the last line next equals end_, so that line has no line after it.
    return next >= end_ ? kNoLine : next;
}

bool XScanner::lineMatches(std::size_t line, std::string_view name) const {
    if (line == kNoLine || line >= end_ || name.empty()) return false;
    std::size_t next = 0;
    const std::size_t lineEnd = contentEnd(line, next);
    std::size_t matched = 0;
    for (std::size_t p = line; p < lineEnd; ++p) {
        const char c = text_[p];
        if (c == name[matched]) {
            if (++matched == name.size()) {
                // Example: "Mesh{" matches Mesh through the '{', while a line that ends right
                // after the name gets '\0' and does not match.
                const char after = p + 1 < lineEnd ? text_[p + 1] : '\0';
                return after == ' ' || after == '{';
            }
        } else if (c != ' ') {
            return false;
        }
    }
    return false;
}

std::size_t XScanner::findKeywordLine(std::size_t from, std::string_view name) const {
    for (std::size_t line = from; line != kNoLine; line = lineAfter(line)) {
        if (lineMatches(line, name)) return line;
    }
    return kNoLine;
}

void XScanner::moveToLine(std::size_t line) {
    if (line == kNoLine || line >= end_) {
        // At the end every cursor field is end_, so bytesLeft is 0 and atCharacter fails at once.
        lineStart_ = lineEnd_ = nextLine_ = pos_ = end_;
        return;
    }
    lineStart_ = pos_ = line;
    lineEnd_ = contentEnd(line, nextLine_);
}

bool XScanner::advanceLine() {
    moveToLine(nextLine_ >= end_ ? kNoLine : nextLine_);
    return pos_ < end_;
}

bool XScanner::atCharacter() {
    while (pos_ >= lineEnd_) {
        if (!advanceLine()) return false;
    }
    return true;
}

bool XScanner::nextToken(std::string_view& token) {
    const char* text = text_.data();
    token = {};
    // Spaces and the separators of empty tokens.
    for (;; ++pos_) {
        if (!atCharacter()) return false;
        const char c = text[pos_];
        if (c != ' ' && c != ',' && c != ';') break;
    }
    const std::size_t start = tokenStart_ = pos_;
    std::size_t p = start;
    while (p < lineEnd_ && text[p] != ' ' && text[p] != ',' && text[p] != ';') ++p;
    // A separator inside the line ends the token, which is handed out as a view of the text cut to
    // kMaxToken.
    if (p < lineEnd_ && text[p] != ' ') {
        pos_ = p;
        token = text_.substr(start, std::min(p - start, kMaxToken));
        return true;
    }
    // The token goes on past a space or a line's end: gather it.
    std::size_t length = std::min(p - start, kMaxToken);
    std::memcpy(buffer_.data(), text + start, length);
    for (pos_ = p;; ++pos_) {
        // Reaching the end of the text before a separator returns false and drops what was
        // gathered, since token is still empty.
        if (!atCharacter()) return false;
        const char c = text[pos_];
        if (c == ',' || c == ';') break;
        if (c != ' ' && length < kMaxToken) buffer_[length++] = c;
    }
    token = std::string_view(buffer_.data(), length);
    return true;
}

}  // namespace model
