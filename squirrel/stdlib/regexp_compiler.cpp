// The pattern read as the original's regexp compiler reads it, so that the same patterns are refused with
// the same messages and the same ones accepted, with the same meaning:
// - an expression is alternatives (`|`), each an optional `^` and a sequence of items; after an item a
//   `|`, `)`, `*`, `+` or the end ends the sequence, so `a**` leaves a `*` unread ("unexpected
//   character") and `(a|)` or `a|b|` lack an item ("letter expected" where the item should start);
// - an item is a group `(...)` or `(?:...)`, a class `[...]`, `$`, `.`, an escape, or any other
//   printable byte standing for itself (`)`, `*` and `?` included where an item starts);
// - `^` means the beginning only where an alternative starts;
// - a missing `)` or `}` is "expected paren"; a class runs to its `]` (the end of the pattern is
//   "letter expected"); a range whose start is above the byte after the `-` (`[a-]`, `[\d-z]`) is
//   "invalid range".
// Sequences and alternatives are loops; groups nest at most kMaxRegexpNesting deep.

#include "squirrel/stdlib/regexp_compiler.h"

#include <vector>

#include "squirrel/stdlib/byte_classes.h"

namespace squirrel::stdlib {
namespace {

constexpr std::string_view kExpectedParen = "expected paren";
constexpr std::string_view kUnexpectedCharacter = "unexpected character";
constexpr std::string_view kLetterExpected = "letter expected";
constexpr std::string_view kEmptyClass = "empty class";
constexpr std::string_view kInvalidRange = "invalid range";
constexpr std::string_view kCommaOrBraceExpected = ", or } expected";
constexpr std::string_view kNumberExpected = "number expected";
constexpr std::string_view kNumberOverflow = "overflow in numeric constant";
constexpr std::string_view kTooDeep = "too many nested groups";

template <typename Predicate>
ByteSet setOf(Predicate predicate) {
    ByteSet set;
    for (int c = 0; c < 256; ++c) {
        if (predicate(static_cast<uint8_t>(c))) set.add(static_cast<uint8_t>(c));
    }
    return set;
}

// The classes named by the letters after a backslash, built once; the upper-case letters of
// a, w, s, d, x, c, p are their complements.
struct PredefinedClasses {
    ByteSet byLetter[128];
    bool known[128] = {};

    PredefinedClasses() {
        add('a', setOf(isAlphaByte), true);
        add('w', setOf([](uint8_t c) { return isAlnumByte(c) || c == '_'; }), true);
        add('s', setOf(isSpaceByte), true);
        add('d', setOf(isDigitByte), true);
        add('x', setOf(isHexDigitByte), true);
        add('c', setOf(isControlByte), true);
        add('p', setOf(isPunctuationByte), true);
        add('l', setOf(isLowerByte), false);
        add('u', setOf(isUpperByte), false);
    }

    void add(char letter, ByteSet set, bool withComplement) {
        byLetter[static_cast<int>(letter)] = set;
        known[static_cast<int>(letter)] = true;
        if (!withComplement) return;
        set.invert();
        const int upper = letter - 'a' + 'A';
        byLetter[upper] = set;
        known[upper] = true;
    }
};

// The predefined class named by the letter after a backslash; false if the letter names none.
bool predefinedClass(uint8_t letter, ByteSet& set) {
    static const PredefinedClasses classes;
    if (letter >= 128 || !classes.known[letter]) return false;
    set = classes.byLetter[letter];
    return true;
}

// The control byte an escape letter stands for, or -1.
int controlEscape(uint8_t letter) {
    switch (letter) {
        case 'n':
            return '\n';
        case 't':
            return '\t';
        case 'r':
            return '\r';
        case 'f':
            return '\f';
        case 'v':
            return '\v';
        default:
            return -1;
    }
}

bool isPrintable(uint8_t c) {
    return c >= 0x20 && c < 0x7F;
}

// Bytes are compared as the original's signed characters.
int32_t signedByte(uint8_t c) {
    return static_cast<int8_t>(c);
}

class Compiler {
public:
    Compiler(std::string_view pattern, RegexpProgram& program) : pattern_(pattern), program_(program) {}

    std::string_view compile() {
        program_ = {};
        const int32_t root = newNode(RegexpOp::kGroup);
        program_.nodes[root].value = program_.captureCount++;
        int32_t body = kNoNode;
        if (!parseAlternatives(body)) return error_;
        program_.nodes[root].left = body;
        if (!atEnd()) return kUnexpectedCharacter;
        return {};
    }

private:
    bool atEnd() const { return pos_ >= pattern_.size(); }
    // The byte at the read position; 0 at the end, as the original reads the terminator there.
    uint8_t peek() const { return atEnd() ? 0 : static_cast<uint8_t>(pattern_[pos_]); }

    bool fail(std::string_view error) {
        error_ = error;
        return false;
    }
    bool expect(uint8_t c) {
        if (peek() != c) return fail(kExpectedParen);
        ++pos_;
        return true;
    }

    int32_t newNode(RegexpOp op) {
        program_.nodes.push_back({.op = op});
        return static_cast<int32_t>(program_.nodes.size() - 1);
    }
    int32_t newSetNode(RegexpOp op, const ByteSet& set) {
        const int32_t node = newNode(op);
        program_.sets.push_back(set);
        program_.nodes[node].value = static_cast<int32_t>(program_.sets.size() - 1);
        return node;
    }

    // alternative ('|' alternative)*: the first alternative, or an alternation whose right side is the
    // rest (each alternation made after its left side, as the original makes it).
    bool parseAlternatives(int32_t& result) {
        std::vector<int32_t> open;  // alternations waiting for their right side
        for (;;) {
            int32_t head = kNoNode;
            if (peek() == '^') {
                ++pos_;
                head = newNode(RegexpOp::kBeginning);
            }
            int32_t first = kNoNode;
            if (!parseSequence(first)) return false;
            if (head != kNoNode)
                program_.nodes[head].next = first;
            else
                head = first;
            int32_t branch = head;
            if (peek() == '|') {
                ++pos_;
                branch = newNode(RegexpOp::kAlternation);
                program_.nodes[branch].left = head;
            }
            if (open.empty())
                result = branch;
            else
                program_.nodes[open.back()].right = branch;
            if (branch == head) return true;
            open.push_back(branch);
        }
    }

    bool parseSequence(int32_t& first) {
        int32_t last = kNoNode;
        for (;;) {
            int32_t item = kNoNode;
            if (!parseItem(item)) return false;
            if (last == kNoNode)
                first = item;
            else
                program_.nodes[last].next = item;
            last = item;
            const uint8_t c = peek();
            if (c == '|' || c == ')' || c == '*' || c == '+' || c == 0) return true;
        }
    }

    bool parseItem(int32_t& node) {
        switch (peek()) {
            case '(':
                ++pos_;
                if (!parseGroup(node)) return false;
                break;
            case '[':
                ++pos_;
                if (!parseClass(node) || !expect(']')) return false;
                break;
            case '$':
                ++pos_;
                node = newNode(RegexpOp::kEnd);
                break;
            case '.':
                ++pos_;
                node = newNode(RegexpOp::kAnyByte);
                break;
            default:
                if (!parseCharacter(false, node)) return false;
                break;
        }
        return parseQuantifier(node);
    }

    bool parseGroup(int32_t& node) {
        if (depth_ == kMaxRegexpNesting) return fail(kTooDeep);
        if (peek() == '?') {
            ++pos_;
            if (!expect(':')) return false;
            node = newNode(RegexpOp::kGroup);
            program_.nodes[node].value = -1;
        } else {
            node = newNode(RegexpOp::kGroup);
            program_.nodes[node].value = program_.captureCount++;  // numbered by their `(`
        }
        ++depth_;
        int32_t body = kNoNode;
        if (!parseAlternatives(body)) return false;
        --depth_;
        program_.nodes[node].left = body;
        return expect(')');
    }

    // A byte, an escape or a predefined class; in a class (`inClass`) a class member, where \b and \B
    // are the letters. Sets memberValue_ and memberIsClass_ for the range check.
    bool parseCharacter(bool inClass, int32_t& node) {
        const RegexpOp byteOp = inClass ? RegexpOp::kClassMember : RegexpOp::kByte;
        memberIsClass_ = false;
        if (peek() == '\\') {
            ++pos_;
            if (atEnd()) return fail(kLetterExpected);
            const uint8_t letter = static_cast<uint8_t>(pattern_[pos_++]);
            if (const int control = controlEscape(letter); control >= 0) {
                node = newNode(byteOp);
                memberValue_ = program_.nodes[node].value = control;
                return true;
            }
            ByteSet set;
            if (predefinedClass(letter, set)) {
                node = newSetNode(inClass ? RegexpOp::kClassMember : RegexpOp::kByteSet, set);
                memberIsClass_ = true;
                memberSet_ = set;
                return true;
            }
            if (!inClass && (letter == 'b' || letter == 'B')) {
                node = newNode(letter == 'b' ? RegexpOp::kWordBoundary : RegexpOp::kNotWordBoundary);
                return true;
            }
            node = newNode(byteOp);
            memberValue_ = program_.nodes[node].value = signedByte(letter);
            return true;
        }
        if (!isPrintable(peek())) return fail(kLetterExpected);
        node = newNode(byteOp);
        memberValue_ = program_.nodes[node].value = signedByte(static_cast<uint8_t>(pattern_[pos_++]));
        return true;
    }

    // The byte a range ends with: a byte or an escape (\n \t \r \f \v, else the letter itself).
    bool parseRangeEnd(int32_t& value) {
        if (peek() == '\\') {
            ++pos_;
            if (atEnd()) return fail(kLetterExpected);
            const auto letter = static_cast<uint8_t>(pattern_[pos_++]);
            const int control = controlEscape(letter);
            value = control >= 0 ? control : signedByte(letter);
            return true;
        }
        if (!isPrintable(peek())) return fail(kLetterExpected);
        value = signedByte(static_cast<uint8_t>(pattern_[pos_++]));
        return true;
    }

    void addMember(ByteSet& members) const {
        if (memberIsClass_) {
            for (size_t w = 0; w < members.bits.size(); ++w) members.bits[w] |= memberSet_.bits[w];
        } else {
            members.add(static_cast<uint8_t>(memberValue_));
        }
    }

    // The members up to the `]` (not read), after the `[`.
    bool parseClass(int32_t& node) {
        const bool negated = peek() == '^';
        if (negated) ++pos_;
        node = newNode(RegexpOp::kByteSet);
        if (peek() == ']') return fail(kEmptyClass);
        ByteSet members;
        int32_t pending = kNoNode;  // the last member, not yet added: a `-` may make it a range's start
        // The end of the pattern is read as a byte that is no letter: "letter expected".
        while (peek() != ']') {
            if (peek() == '-' && pending != kNoNode) {
                ++pos_;
                newNode(RegexpOp::kClassMember);
                // A predefined class before the `-` counts as larger than any byte.
                if (memberIsClass_ || memberValue_ > signedByte(peek())) return fail(kInvalidRange);
                const int32_t low = memberValue_;
                int32_t high = 0;
                if (!parseRangeEnd(high)) return false;
                for (int c = 0; c < 256; ++c) {
                    const int32_t value = signedByte(static_cast<uint8_t>(c));
                    if (value >= low && value <= high) members.add(static_cast<uint8_t>(c));
                }
                pending = kNoNode;
                continue;
            }
            if (pending != kNoNode) addMember(members);
            if (!parseCharacter(true, pending)) return false;
        }
        if (pending != kNoNode) addMember(members);
        if (negated) members.invert();
        program_.sets.push_back(members);
        program_.nodes[node].value = static_cast<int32_t>(program_.sets.size() - 1);
        return true;
    }

    bool parseCount(uint16_t& count) {
        int64_t value = peek() - '0';
        int64_t places = 10;
        ++pos_;
        while (isDigitByte(peek())) {
            value = value * 10 + (peek() - '0');
            ++pos_;
            if (places == 1000000000) return fail(kNumberOverflow);
            places *= 10;
        }
        count = static_cast<uint16_t>(value);
        return true;
    }

    // Wraps `node` in a kRepeat when a closure follows it.
    bool parseQuantifier(int32_t& node) {
        uint16_t min = 0, max = kUnbounded;
        switch (peek()) {
            case '*':
                ++pos_;
                break;
            case '+':
                ++pos_;
                min = 1;
                break;
            case '?':
                ++pos_;
                max = 1;
                break;
            case '{':
                ++pos_;
                if (!isDigitByte(peek())) return fail(kNumberExpected);
                if (!parseCount(min)) return false;
                if (peek() == '}') {
                    ++pos_;
                    max = min;
                } else if (peek() == ',') {
                    ++pos_;
                    if (isDigitByte(peek()) && !parseCount(max)) return false;
                    if (!expect('}')) return false;
                } else {
                    return fail(kCommaOrBraceExpected);
                }
                break;
            default:
                return true;
        }
        const int32_t repeat = newNode(RegexpOp::kRepeat);
        RegexpNode& r = program_.nodes[repeat];
        r.left = node;
        r.min = min;
        r.max = max;
        node = repeat;
        return true;
    }

    std::string_view pattern_;
    RegexpProgram& program_;
    size_t pos_ = 0;
    int depth_ = 0;
    std::string_view error_;
    // The class member just read.
    bool memberIsClass_ = false;
    int32_t memberValue_ = 0;
    ByteSet memberSet_;
};

}  // namespace

std::string_view compileRegexp(std::string_view pattern, RegexpProgram& program) {
    return Compiler(pattern, program).compile();
}

}  // namespace squirrel::stdlib
