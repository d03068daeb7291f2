#pragma once
// The compiled form of a regular expression: one flat array of nodes linked by index, built once by the
// compiler and only read by the matcher; node 0 is the group of the whole match.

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
    kByte,             // one byte equal to `value`
    kAnyByte,          // `.`: any one byte
    kByteSet,          // one byte of sets[value]: a class `[...]`, its negation, or `\d` and the like
    kBeginning,        // `^`: nothing, at the beginning of the subject
    kEnd,              // `$`: nothing, at its end
    kWordBoundary,     // `\b`: nothing, where a space and a non-space meet (see the matcher)
    kNotWordBoundary,  // `\B`: nothing, where `\b` fails
    kGroup,            // the sequence from `left`; `value` its capture number, -1 for `(?:`
    kAlternation,      // the sequence from `left`, else the sequence from `right`
    kRepeat,           // node `left`, from `min` to `max` times (kUnbounded: no limit)
    kClassMember,      // a member of a class while it was read; only its set is matched
};

constexpr int32_t kNoNode = -1;
constexpr int32_t kUnbounded = 0xFFFF;

struct RegexpNode {
    RegexpOp op;
    int32_t value = 0;
    int32_t left = kNoNode;
    int32_t right = kNoNode;
    uint16_t min = 0, max = 0;
    int32_t next = kNoNode;  // the next node of the same sequence
};

struct RegexpProgram {
    std::vector<RegexpNode> nodes;
    std::vector<ByteSet> sets;
    int32_t captureCount = 0;  // the whole match (node 0, a group) and every capturing group
};

}  // namespace squirrel::stdlib
