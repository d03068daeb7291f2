#pragma once
// Turns Squirrel source text into tokens. Single-character operators are their own character code;
// everything longer is a Tok value above 255.

#include <cstdint>
#include <string>
#include <string_view>

namespace squirrel {

enum Tok : int32_t {
    kTokEof = 256,
    kTokIdentifier,
    kTokString,
    kTokInteger,
    kTokFloat,
    // operators
    kTokEq,
    kTokNe,
    kTokLe,
    kTokGe,
    kTokAnd,
    kTokOr,
    kTokNewSlot,
    kTokPlusPlus,
    kTokMinusMinus,
    kTokPlusEq,
    kTokMinusEq,
    kTokMulEq,
    kTokDivEq,
    kTokModEq,
    kTokShl,
    kTokShr,
    kTokUShr,
    kTokDoubleColon,
    kTokVarParams,
    kTokAttrOpen,
    kTokAttrClose,
    // keywords
    kTokWhile,
    kTokDo,
    kTokIf,
    kTokElse,
    kTokBreak,
    kTokContinue,
    kTokReturn,
    kTokNull,
    kTokFunction,
    kTokLocal,
    kTokFor,
    kTokForeach,
    kTokIn,
    kTokTypeof,
    kTokDelegate,
    kTokDelete,
    kTokTry,
    kTokCatch,
    kTokThrow,
    kTokClone,
    kTokYield,
    kTokResume,
    kTokSwitch,
    kTokCase,
    kTokDefault,
    kTokThis,
    kTokParent,
    kTokClass,
    kTokExtends,
    kTokConstructor,
    kTokInstanceof,
    kTokVargc,
    kTokVargv,
    kTokTrue,
    kTokFalse,
    kTokStatic,
    kTokEnum,
    kTokConst,
};

struct CompileError {
    std::string message;
    int32_t line;
    int32_t column;
};

class Lexer {
public:
    // A zero byte ends the source, as it ends the original's reader.
    explicit Lexer(std::string_view source) : src_(source.substr(0, source.find('\0'))) {}
    // Reads the next token; throws CompileError on a malformed one.
    void next();

    int32_t token = 0;
    int32_t prevToken = 0;
    bool newlineBefore = false;  // a line break separated this token from the previous one
    std::string text;            // identifier or string contents
    int32_t intValue = 0;
    float floatValue = 0;
    int32_t line = 1;      // line where the current token starts
    int32_t prevLine = 1;  // line of the previous token

    // Errors are placed where reading stopped: just after the current token (or inside a malformed one).
    // Columns count the characters read since the last line break between tokens, from 1, except that
    // the first line counts from 0 and a line break inside a comment or a verbatim string starts no
    // new count, as compile errors of the original interpreter show.
    [[noreturn]] void fail(const std::string& message) const { throw CompileError{message, curLine_, column_}; }
    int32_t errorLine() const { return curLine_; }

private:
    int peek(size_t ahead = 0) const { return pos_ + ahead < src_.size() ? (unsigned char)src_[pos_ + ahead] : -1; }
    void advance();
    void readNumber();
    void readString(int quote, bool verbatim);
    int32_t readEscape();
    void readIdentifier();

    std::string_view src_;
    size_t pos_ = 0;
    int32_t curLine_ = 1;
    int32_t column_ = 0;
};

}  // namespace squirrel
