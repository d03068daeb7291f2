// Tokenizer: numbers (decimal, hex, octal, char constants, floats), strings with escapes and
// verbatim @"..." strings, comments, keywords and operators.

#include "squirrel/lexer.h"

#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace squirrel {

namespace {

// The table is a function-local static, built on the first call. Its string_view keys point at
// string literals, so they stay valid for the whole run. readIdentifier can therefore look up a
// view into src_ without building a std::string. Any word missing from the table becomes
// kTokIdentifier.
const std::unordered_map<std::string_view, int32_t>& keywords() {
    static const std::unordered_map<std::string_view, int32_t> table = {
        {"while", kTokWhile},
        {"do", kTokDo},
        {"if", kTokIf},
        {"else", kTokElse},
        {"break", kTokBreak},
        {"continue", kTokContinue},
        {"return", kTokReturn},
        {"null", kTokNull},
        {"function", kTokFunction},
        {"local", kTokLocal},
        {"for", kTokFor},
        {"foreach", kTokForeach},
        {"in", kTokIn},
        {"typeof", kTokTypeof},
        {"delegate", kTokDelegate},
        {"delete", kTokDelete},
        {"try", kTokTry},
        {"catch", kTokCatch},
        {"throw", kTokThrow},
        {"clone", kTokClone},
        {"yield", kTokYield},
        {"resume", kTokResume},
        {"switch", kTokSwitch},
        {"case", kTokCase},
        {"default", kTokDefault},
        {"this", kTokThis},
        {"parent", kTokParent},
        {"class", kTokClass},
        {"extends", kTokExtends},
        {"constructor", kTokConstructor},
        {"instanceof", kTokInstanceof},
        {"vargc", kTokVargc},
        {"vargv", kTokVargv},
        {"true", kTokTrue},
        {"false", kTokFalse},
        {"static", kTokStatic},
        {"enum", kTokEnum},
        {"const", kTokConst},
    };
    return table;
}

// Only ASCII letters and '_' qualify. peek() returns bytes above 127 as 128–255, which are neither
// identifier starts nor digits. next() therefore turns each such byte into a one-character token
// whose value is the byte itself.
bool isIdentStart(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool isDigit(int c) {
    return c >= '0' && c <= '9';
}
bool isHex(int c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// The caller must already have checked isHex. OR-ing 0x20 lowercases an ASCII letter, so 'B'
// (0x42) becomes 'b' and yields 11, while digits take the first branch.
int hexValue(int c) {
    return isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}

}  // namespace

// The newline test runs before the position moves, so curLine_ always names the line of the next
// unread character. column_ is only ever incremented here; next() is the one place that resets it.
void Lexer::advance() {
    if (peek() == '\n') ++curLine_;
    ++pos_;
    ++column_;
}

// Saves the previous token and line, skips blanks and comments, then classifies the token by its
// first character. text, intValue and floatValue are only overwritten by the token kinds that set
// them, so after an operator they still hold values from an earlier token.
void Lexer::next() {
    prevToken = token;
    prevLine = line;
    newlineBefore = false;
    for (;;) {
        int c = peek();
        // Once the source is exhausted, every later call returns kTokEof again, with line set to
        // the last line.
        if (c == -1) {
            token = kTokEof;
            line = curLine_;
            return;
        }
        if (c == '\n') {
            newlineBefore = true;
            advance();
            column_ = 1;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            advance();
            continue;
        }
        // The loop stops before the newline, so the next pass still sets newlineBefore and resets
        // the column.
        if (c == '/' && peek(1) == '/') {
            while (peek() != -1 && peek() != '\n') advance();
            continue;
        }
        if (c == '/' && peek(1) == '*') {
            advance();
            advance();
            for (;;) {
                if (peek() == -1) fail("missing \"*/\" in comment");
                if (peek() == '*' && peek(1) == '/') {
                    advance();
                    advance();
                    break;
                }
                advance();
            }
            continue;
        }
        break;
    }
    // line is read only after skipping, so it is the line on which the token itself starts.
    line = curLine_;
    int c = peek();
    if (isIdentStart(c)) {
        readIdentifier();
    } else if (isDigit(c)) {
        readNumber();
    } else if (c == '"') {
        readString('"', false);
    } else if (c == '\'') {
        readString('\'', false);
    } else if (c == '@') {
        // The '@' must be immediately followed by '"'. readString then consumes that quote as the
        // opening one.
        advance();
        if (peek() != '"') fail("string expected");
        readString('"', true);
    } else if (c < ' ' || c == 0x7F) {
        fail("unexpected character(control)");
    } else {
        auto two = [&](int second) { return peek(1) == second; };
        // By default the token is the character itself, so ';' gives 59. Each recognised pair or
        // triple replaces it with a Tok value above 255 and its length.
        int32_t tok = c;
        int len = 1;
        switch (c) {
            case '=':
                if (two('=')) tok = kTokEq, len = 2;
                break;
            case '!':
                if (two('=')) tok = kTokNe, len = 2;
                break;
            case '<':
                if (two('='))
                    tok = kTokLe, len = 2;
                else if (two('-'))
                    tok = kTokNewSlot, len = 2;
                else if (two('<'))
                    tok = kTokShl, len = 2;
                else if (two('/'))
                    tok = kTokAttrOpen, len = 2;
                break;
            case '>':
                if (two('='))
                    tok = kTokGe, len = 2;
                else if (two('>')) {
                    // ">>>" is tested inside the ">>" case, so the longest match wins. ">>>="
                    // therefore gives kTokUShr followed by '='.
                    if (peek(2) == '>')
                        tok = kTokUShr, len = 3;
                    else
                        tok = kTokShr, len = 2;
                }
                break;
            case '&':
                if (two('&')) tok = kTokAnd, len = 2;
                break;
            case '|':
                if (two('|')) tok = kTokOr, len = 2;
                break;
            case '+':
                if (two('+'))
                    tok = kTokPlusPlus, len = 2;
                else if (two('='))
                    tok = kTokPlusEq, len = 2;
                break;
            case '-':
                if (two('-'))
                    tok = kTokMinusMinus, len = 2;
                else if (two('='))
                    tok = kTokMinusEq, len = 2;
                break;
            case '*':
                if (two('=')) tok = kTokMulEq, len = 2;
                break;
            case '/':
                if (two('='))
                    tok = kTokDivEq, len = 2;
                else if (two('>'))
                    tok = kTokAttrClose, len = 2;
                break;
            case '%':
                if (two('=')) tok = kTokModEq, len = 2;
                break;
            case ':':
                if (two(':')) tok = kTokDoubleColon, len = 2;
                break;
            case '.':
                // Two dots are consumed here and the third by the loop below, since len is 1.
                // Input such as "a..b" throws here. In "1..5" the dots never arrive, because
                // readNumber takes them.
                if (two('.')) {
                    advance();
                    advance();
                    if (peek() != '.') fail("invalid token '..'");
                    tok = kTokVarParams, len = 1;
                }
                break;
            default:
                break;
        }
        // The characters are consumed only after the choice is made, so peek(1) and peek(2) above
        // still saw them unread.
        for (int i = 0; i < len; ++i) advance();
        token = tok;
    }
}

// Keywords also fill text with their own spelling, so the parser can use text for either kind of
// word.
void Lexer::readIdentifier() {
    size_t start = pos_;
    while (isIdentStart(peek()) || isDigit(peek())) advance();
    std::string_view word = src_.substr(start, pos_ - start);
    auto it = keywords().find(word);
    if (it != keywords().end()) {
        token = it->second;
        text.assign(word);
        return;
    }
    token = kTokIdentifier;
    text.assign(word);
}

// Numbers are read as the original interpreter reads them. After a leading 0, an x starts a hexadecimal
// number of at most eight digits (none at all is 0) and an octal digit an octal one. Otherwise every
// following digit, '.' and exponent (with its sign) is taken and the whole converted as strtod would,
// so `1..5` is 1 and `5.5.5` is 5.5; without a '.' or an exponent it is a decimal integer.
void Lexer::readNumber() {
    const int first = peek();
    advance();
    // "0x" with no digits runs the loop zero times and gives 0. Eight digits fit exactly in
    // uint32_t, so 0xFFFFFFFF becomes intValue -1.
    if (first == '0' && (peek() == 'x' || peek() == 'X')) {
        advance();
        uint32_t v = 0;
        int digits = 0;
        for (; isHex(peek()); ++digits) {
            v = v * 16 + static_cast<uint32_t>(hexValue(peek()));
            advance();
        }
        // The count is checked only after every hex digit is consumed, so the error position lies
        // past the last digit.
        if (digits > 8) fail("too many digits for an Hex number");
        token = kTokInteger;
        intValue = static_cast<int32_t>(v);
        return;
    }
    // Only a 0 followed by 0–7 is octal. "08" is not octal: it falls through to the decimal path
    // and gives 8, while "078" reads 7 and then throws on the '8'.
    if (first == '0' && peek() >= '0' && peek() <= '7') {
        uint32_t v = 0;
        while (peek() >= '0' && peek() <= '7') {
            v = v * 8 + static_cast<uint32_t>(peek() - '0');
            advance();
        }
        if (isDigit(peek())) fail("invalid octal number");
        token = kTokInteger;
        intValue = static_cast<int32_t>(v);
        return;
    }
    // The seed is the first digit, which was already consumed above.
    std::string digits(1, static_cast<char>(first));
    bool isFloat = false;
    // Tracing "1e+5": 'e' is pushed, then '+' is pushed, a digit is confirmed, and the line after
    // the if pushes '5'. "1e" alone throws "exponent expected". A '.' or a digit is simply pushed
    // and consumed.
    for (int c = peek(); c == '.' || c == 'e' || c == 'E' || isDigit(c); c = peek()) {
        if (c != '.' && !isDigit(c)) {
            digits.push_back(static_cast<char>(c));
            advance();
            if (peek() == '+' || peek() == '-') {
                digits.push_back(static_cast<char>(peek()));
                advance();
            }
            if (!isDigit(peek())) fail("exponent expected");
        }
        // isFloat becomes true at the first '.' or exponent letter and stays true. c still holds
        // the character examined at the loop head.
        isFloat = isFloat || !isDigit(c);
        digits.push_back(static_cast<char>(peek()));
        advance();
    }
    if (isFloat) {
        token = kTokFloat;
        // The whole collected text is handed to strtod, and the double is then narrowed to float.
        floatValue = static_cast<float>(std::strtod(digits.c_str(), nullptr));
    } else {
        // Decimal integers wrap modulo 2^32 before being reinterpreted as int32_t. For example,
        // 4294967295 gives -1 and 2147483648 gives INT32_MIN.
        uint32_t v = 0;
        for (char d : digits) v = v * 10 + static_cast<uint32_t>(d - '0');
        token = kTokInteger;
        intValue = static_cast<int32_t>(v);
    }
}

// Called with the backslash unread, and returns with the whole escape consumed. "\x" takes one to
// four hex digits: "\x41" gives 65, while "\x12345" reads 0x1234 and leaves '5' as an ordinary
// character.
int32_t Lexer::readEscape() {
    advance();  // the backslash
    int c = peek();
    switch (c) {
        case 't':
            advance();
            return '\t';
        case 'a':
            advance();
            return '\a';
        case 'b':
            advance();
            return '\b';
        case 'n':
            advance();
            return '\n';
        case 'r':
            advance();
            return '\r';
        case 'v':
            advance();
            return '\v';
        case 'f':
            advance();
            return '\f';
        case '0':
            advance();
            return 0;
        case '\\':
            advance();
            return '\\';
        case '"':
            advance();
            return '"';
        case '\'':
            advance();
            return '\'';
        case 'x': {
            advance();
            if (!isHex(peek())) fail("hexadecimal number expected");
            int32_t v = 0;
            for (int n = 0; n < 4 && isHex(peek()); ++n) {
                v = v * 16 + hexValue(peek());
                advance();
            }
            return v;
        }
        default:
            // fail never returns, so this switch needs no trailing return.
            fail("unrecognised escaper char");
    }
}

// Appends decoded bytes to text until the matching quote. A verbatim string keeps backslashes and
// raw newlines, and a doubled quote stands for one quote, so @"a""b" gives a"b. Single quotes make
// a character constant instead of a string.
void Lexer::readString(int quote, bool verbatim) {
    advance();  // opening quote
    text.clear();
    for (;;) {
        int c = peek();
        if (c == -1) fail("unfinished string");
        // Only '\n' is rejected in normal strings; a '\r' is stored as is.
        if (c == '\n' && !verbatim) fail("newline in a constant");
        if (c == quote) {
            advance();
            if (verbatim && peek() == quote) {
                text.push_back(static_cast<char>(quote));
                advance();
                continue;
            }
            break;
        }
        if (c == '\\' && !verbatim) {
            // readEscape can return values above 255, but only the low byte is stored.
            text.push_back(static_cast<char>(readEscape()));
            continue;
        }
        text.push_back(static_cast<char>(c));
        advance();
    }
    // The length test applies to the decoded text, so '\n' counts as one character. A UTF-8 letter
    // of two bytes fails as "constant too long".
    if (quote == '\'') {
        if (text.empty()) fail("empty constant");
        if (text.size() > 1) fail("constant too long");
        token = kTokInteger;
        // The byte is sign-extended through signed char, so '\xFF' gives intValue -1.
        intValue = static_cast<signed char>(text[0]);
        return;
    }
    token = kTokString;
}

}  // namespace squirrel
