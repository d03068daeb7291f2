#pragma once
// The compiled form of a regular expression: one flat array of nodes, linked by index, built once by
// the compiler and only read by the matcher. Each node says in one comment what it matches.

#include <array>
#include <cstdint>
#include <vector>

namespace squirrel::stdlib {

// A set of bytes, one bit per byte value.
struct ByteSet {
    std::array<uint64_t, 4> bits{};
    void add(uint8_t c) { bits[c >> 6] |= uint64_t{1} << (c & 63); }
    bool has(uint8_t c) const { return (bits[c >> 6] >> (c & 63)) & 1; }
    void invert() {
        for (auto& word : bits) word = ~word;
    }
};

enum class RegexpOp : uint8_t {
    kByte,             // one byte equal to `byte`
    kAnyByte,          // any one byte (`.`), line breaks included
    kByteSet,          // one byte of sets[a]
    kBeginning,        // `^`: nothing, at the start of the subject
    kEnd,              // `$`: nothing, at the end of the subject
    kWordBoundary,     // `\b`: nothing, where a space and a non-space meet (see the matcher)
    kNotWordBoundary,  // `\B`: nothing, where `\b` fails
    kGroup,            // the sequence starting at a (-1: empty); capture index b, -1 for `(?:`
    kAlternation,      // the first matching branch of the kBranch list starting at a
    kBranch,           // one alternative: the sequence starting at a (-1: empty)
    kRepeat,           // node a, at least b and at most c times (kUnbounded: no limit)
};

constexpr int32_t kNoNode = -1;
constexpr int32_t kUnbounded = -1;

struct RegexpNode {
    RegexpOp op;
    uint8_t byte = 0;
    int32_t a = kNoNode;
    int32_t b = 0;
    int32_t c = 0;
    // The next node of the same sequence, or the next branch of an alternation.
    int32_t next = kNoNode;
    // What a repetition tries after each round to decide it has gone far enough: the node matched
    // after this one (the next node of its sequence, else what follows the enclosing group; nothing
    // at the end of an alternative or of the whole expression).
    int32_t follow = kNoNode;
};

struct RegexpProgram {
    std::vector<RegexpNode> nodes;
    std::vector<ByteSet> sets;
    int32_t root = kNoNode;    // a kGroup with capture index 0: the whole match
    int32_t captureCount = 1;  // the whole match and every capturing group
};

}  // namespace squirrel::stdlib
