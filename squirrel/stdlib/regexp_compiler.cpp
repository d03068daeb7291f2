// Recursive descent over the pattern, one call level per nesting level (bounded by
// kMaxRegexpNesting); alternatives and sequences are built in loops, so their length costs no stack.

#include "squirrel/stdlib/regexp_compiler.h"

#include "squirrel/stdlib/byte_classes.h"

namespace squirrel::stdlib {
namespace {

constexpr std::string_view kExpectedParen = "expected paren";
constexpr std::string_view kUnexpectedCharacter = "unexpected character";
constexpr std::string_view kLetterExpected = "letter expected";
constexpr std::string_view kInvalidRange = "invalid range";
constexpr std::string_view kCommaOrBraceExpected = ", or } expected";
constexpr std::string_view kNumberExpected = "number expected";
constexpr std::string_view kNumberTooBig = "repeat count too big";
constexpr std::string_view kColonExpected = "expected ':'";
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

// The byte an escape stands for when it names no class: \t \n \r \f, else the letter itself.
uint8_t escapedByte(uint8_t letter) {
    switch (letter) {
        case 't':
            return '\t';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 'f':
            return '\f';
        default:
            return letter;
    }
}

class Compiler {
public:
    Compiler(std::string_view pattern, RegexpProgram& program) : pattern_(pattern), program_(program) {}

    std::string_view compile() {
        program_ = {};
        program_.root = addNode({.op = RegexpOp::kGroup, .b = 0});
        int32_t body = kNoNode;
        if (!parseAlternatives(body)) return error_;
        if (!atEnd()) return kUnexpectedCharacter;  // only a `)` without its `(` stops the top level
        program_.nodes[program_.root].a = body;
        describeFollow(program_.root, kNoNode);
        return {};
    }

private:
    bool atEnd() const { return pos_ == pattern_.size(); }
    uint8_t peek() const { return static_cast<uint8_t>(pattern_[pos_]); }
    uint8_t take() { return static_cast<uint8_t>(pattern_[pos_++]); }

    bool fail(std::string_view error) {
        error_ = error;
        return false;
    }

    int32_t addNode(RegexpNode node) {
        program_.nodes.push_back(node);
        return static_cast<int32_t>(program_.nodes.size() - 1);
    }

    int32_t addSet(const ByteSet& set) {
        program_.sets.push_back(set);
        return addNode({.op = RegexpOp::kByteSet, .a = static_cast<int32_t>(program_.sets.size() - 1)});
    }

    // sequence ('|' sequence)*, up to a `)` or the end. `first` is the one node of the result: the
    // sequence itself, or a kAlternation over all branches.
    bool parseAlternatives(int32_t& first) {
        int32_t sequence = kNoNode;
        if (!parseSequence(sequence)) return false;
        if (atEnd() || peek() != '|') {
            first = sequence;
            return true;
        }
        first = addNode({.op = RegexpOp::kAlternation});
        int32_t branch = addNode({.op = RegexpOp::kBranch, .a = sequence});
        program_.nodes[first].a = branch;
        while (!atEnd() && peek() == '|') {
            ++pos_;
            if (!parseSequence(sequence)) return false;
            const int32_t next = addNode({.op = RegexpOp::kBranch, .a = sequence});
            program_.nodes[branch].next = next;
            branch = next;
        }
        return true;
    }

    bool parseSequence(int32_t& first) {
        first = kNoNode;
        int32_t last = kNoNode;
        while (!atEnd() && peek() != '|' && peek() != ')') {
            int32_t item = kNoNode;
            if (!parseAtom(item) || !parseQuantifier(item)) return false;
            if (last == kNoNode) {
                first = item;
            } else {
                program_.nodes[last].next = item;
            }
            last = item;
        }
        return true;
    }

    bool parseAtom(int32_t& node) {
        const uint8_t c = take();
        switch (c) {
            case '(':
                return parseGroup(node);
            case '[':
                return parseClass(node);
            case '\\':
                return parseEscape(node);
            case '.':
                node = addNode({.op = RegexpOp::kAnyByte});
                return true;
            case '^':
                node = addNode({.op = RegexpOp::kBeginning});
                return true;
            case '$':
                node = addNode({.op = RegexpOp::kEnd});
                return true;
            default:
                node = addNode({.op = RegexpOp::kByte, .byte = c});
                return true;
        }
    }

    bool parseGroup(int32_t& node) {
        if (depth_ == kMaxRegexpNesting) return fail(kTooDeep);
        int32_t capture = -1;
        if (!atEnd() && peek() == '?') {
            ++pos_;
            if (atEnd() || take() != ':') return fail(kColonExpected);
        } else {
            capture = program_.captureCount++;  // numbered by their `(`, outer before inner
        }
        node = addNode({.op = RegexpOp::kGroup, .b = capture});
        ++depth_;
        int32_t body = kNoNode;
        if (!parseAlternatives(body)) return false;
        --depth_;
        if (atEnd() || take() != ')') return fail(kExpectedParen);
        program_.nodes[node].a = body;
        return true;
    }

    bool parseEscape(int32_t& node) {
        if (atEnd()) return fail(kLetterExpected);
        const uint8_t letter = take();
        ByteSet set;
        if (predefinedClass(letter, set)) {
            node = addSet(set);
        } else if (letter == 'b' || letter == 'B') {
            node = addNode({.op = letter == 'b' ? RegexpOp::kWordBoundary : RegexpOp::kNotWordBoundary});
        } else {
            node = addNode({.op = RegexpOp::kByte, .byte = escapedByte(letter)});
        }
        return true;
    }

    // One member of a class: a byte, an escaped byte, or a predefined class (`isSet`).
    bool parseClassMember(uint8_t& byte, ByteSet& set, bool& isSet) {
        if (atEnd()) return fail(kLetterExpected);
        byte = take();
        isSet = false;
        if (byte != '\\') return true;
        if (atEnd()) return fail(kLetterExpected);
        byte = take();
        isSet = predefinedClass(byte, set);
        if (!isSet) byte = escapedByte(byte);
        return true;
    }

    bool parseClass(int32_t& node) {
        ByteSet members;
        const bool negated = !atEnd() && peek() == '^';
        if (negated) ++pos_;
        while (true) {
            if (atEnd()) return fail(kLetterExpected);
            if (peek() == ']') break;
            uint8_t first = 0;
            ByteSet firstSet;
            bool firstIsSet = false;
            if (!parseClassMember(first, firstSet, firstIsSet)) return false;
            if (atEnd() || peek() != '-') {
                if (firstIsSet) {
                    for (int i = 0; i < 4; ++i) members.bits[i] |= firstSet.bits[i];
                } else {
                    members.add(first);
                }
                continue;
            }
            ++pos_;  // a `-` after a member always makes a range: `[a-]` is an error, not two members
            if (!atEnd() && peek() == ']') return fail(kInvalidRange);
            uint8_t last = 0;
            ByteSet lastSet;
            bool lastIsSet = false;
            if (!parseClassMember(last, lastSet, lastIsSet)) return false;
            if (firstIsSet || lastIsSet || first > last) return fail(kInvalidRange);
            for (int c = first; c <= last; ++c) members.add(static_cast<uint8_t>(c));
        }
        ++pos_;
        if (negated) members.invert();
        node = addSet(members);
        return true;
    }

    bool parseCount(int32_t& count) {
        if (atEnd() || !isDigitByte(peek())) return fail(kNumberExpected);
        count = 0;
        while (!atEnd() && isDigitByte(peek())) {
            count = count * 10 + (take() - '0');
            if (count > kMaxRegexpRepeat) return fail(kNumberTooBig);
        }
        return true;
    }

    // Wraps `node` in a kRepeat when a closure follows it.
    bool parseQuantifier(int32_t& node) {
        if (atEnd()) return true;
        int32_t min = 0;
        int32_t max = kUnbounded;
        const uint8_t quantifier = peek();
        if (quantifier != '*' && quantifier != '+' && quantifier != '?' && quantifier != '{') return true;
        ++pos_;
        switch (quantifier) {
            case '*':
                break;
            case '+':
                min = 1;
                break;
            case '?':
                max = 1;
                break;
            case '{':
                if (!parseCount(min)) return false;
                max = min;
                if (!atEnd() && peek() == ',') {
                    ++pos_;
                    max = kUnbounded;
                    if (!atEnd() && isDigitByte(peek()) && !parseCount(max)) return false;
                }
                if (atEnd() || take() != '}') return fail(kCommaOrBraceExpected);
                break;
        }
        node = addNode({.op = RegexpOp::kRepeat, .a = node, .b = min, .c = max});
        return true;
    }

    void describeSequence(int32_t first, int32_t after) {
        for (int32_t n = first; n != kNoNode; n = program_.nodes[n].next) {
            const int32_t next = program_.nodes[n].next;
            describeFollow(n, next != kNoNode ? next : after);
        }
    }

    // Records what follows each node; an alternative ends with nothing after it.
    void describeFollow(int32_t node, int32_t follow) {
        RegexpNode& n = program_.nodes[node];
        n.follow = follow;
        switch (n.op) {
            case RegexpOp::kGroup:
                describeSequence(n.a, follow);
                break;
            case RegexpOp::kRepeat:
                describeFollow(n.a, follow);
                break;
            case RegexpOp::kAlternation:
                for (int32_t branch = n.a; branch != kNoNode; branch = program_.nodes[branch].next) {
                    describeSequence(program_.nodes[branch].a, kNoNode);
                }
                break;
            default:
                break;
        }
    }

    std::string_view pattern_;
    RegexpProgram& program_;
    size_t pos_ = 0;
    int depth_ = 0;
    std::string_view error_;
};

}  // namespace

std::string_view compileRegexp(std::string_view pattern, RegexpProgram& program) {
    return Compiler(pattern, program).compile();
}

}  // namespace squirrel::stdlib
