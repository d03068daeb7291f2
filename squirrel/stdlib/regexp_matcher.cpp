// One recursive call per node tried (depth-limited); sequences and rounds of a closure are loops. A
// search stops early once the step budget is spent.

#include "squirrel/stdlib/regexp_matcher.h"

#include <algorithm>

#include "squirrel/stdlib/byte_classes.h"

namespace squirrel::stdlib {

ptrdiff_t RegexpMatcher::matchAt(size_t at) {
    nextCapture_ = 0;
    return matchNode(0, static_cast<ptrdiff_t>(at), kNoNode);
}

ptrdiff_t RegexpMatcher::matchNode(int32_t index, ptrdiff_t at, int32_t next) {
    if (gaveUp_) return kFailed;
    if (++steps_ > kMaxRegexpMatchSteps || depth_ == kMaxRegexpMatchDepth) {
        gaveUp_ = true;
        return kFailed;
    }
    const RegexpNode& node = program_.nodes[index];
    const auto eol = static_cast<ptrdiff_t>(subject_.size());
    switch (node.op) {
        case RegexpOp::kByte:
            return at < eol && static_cast<int8_t>(subject_[at]) == node.value ? at + 1 : kFailed;
        case RegexpOp::kAnyByte:
            return at < eol ? at + 1 : kFailed;
        case RegexpOp::kByteSet:
            return at < eol && program_.sets[node.value].has(static_cast<uint8_t>(subject_[at])) ? at + 1 : kFailed;
        case RegexpOp::kBeginning:
            return at == bol_ ? at : kFailed;
        case RegexpOp::kEnd:
            return at == eol ? at : kFailed;
        case RegexpOp::kWordBoundary:
            return atWordBoundary(at) ? at : kFailed;
        case RegexpOp::kNotWordBoundary:
            return atWordBoundary(at) ? kFailed : at;
        case RegexpOp::kClassMember:
            return kFailed;  // never reached: its class was matched as a set
        case RegexpOp::kGroup:
        case RegexpOp::kAlternation:
        case RegexpOp::kRepeat: {
            ++depth_;
            const ptrdiff_t end = node.op == RegexpOp::kGroup    ? matchGroup(node, at, next)
                                  : node.op == RegexpOp::kRepeat ? matchRepeat(node, at, next)
                                                                 : matchAlternation(node, at);
            --depth_;
            return end;
        }
    }
    return kFailed;
}

ptrdiff_t RegexpMatcher::matchGroup(const RegexpNode& node, ptrdiff_t at, int32_t next) {
    int32_t capture = -1;
    if (node.value >= 0 && node.value == nextCapture_) {
        capture = nextCapture_++;
        if (!captures_.empty()) captures_[capture].begin = at;
    }
    for (int32_t n = node.left; n != kNoNode; n = program_.nodes[n].next) {
        const int32_t after = program_.nodes[n].next;
        at = matchNode(n, at, after != kNoNode ? after : next);
        if (at == kFailed) {
            if (capture >= 0 && !captures_.empty()) captures_[capture] = {};
            return kFailed;
        }
    }
    if (capture >= 0 && !captures_.empty()) captures_[capture].length = at - captures_[capture].begin;
    return at;
}

ptrdiff_t RegexpMatcher::matchAlternation(const RegexpNode& node, ptrdiff_t at) {
    const auto side = [&](int32_t first) {
        ptrdiff_t end = at;
        for (int32_t n = first; end != kFailed; n = program_.nodes[n].next) {
            end = matchNode(n, end, kNoNode);
            if (end != kFailed && program_.nodes[n].next == kNoNode) return end;
        }
        return kFailed;
    };
    // `a|b|c` is a chain of alternations down their right sides: followed in a loop, not by recursion.
    for (const RegexpNode* n = &node;; n = &program_.nodes[n->right]) {
        const ptrdiff_t end = side(n->left);
        if (end != kFailed || gaveUp_) return end;
        const RegexpNode& right = program_.nodes[n->right];
        if (right.op != RegexpOp::kAlternation || right.next != kNoNode) return side(n->right);
        if (++steps_ > kMaxRegexpMatchSteps) {
            gaveUp_ = true;
            return kFailed;
        }
    }
}

ptrdiff_t RegexpMatcher::matchRepeat(const RegexpNode& node, ptrdiff_t at, int32_t next) {
    const int32_t min = node.min, max = node.max;
    const auto counted = [&](int32_t count) {
        return (min == max && count == min) || (count >= min && max == kUnbounded) || (count >= min && count <= max);
    };
    // What is tried after each round: the next node of the sequence, else what follows the group.
    const int32_t stop = node.next != kNoNode ? node.next : next;
    bool asksStop = false;
    int32_t stopNext = kNoNode;
    if (stop != kNoNode) {
        const RegexpNode& s = program_.nodes[stop];
        // A closure that may match nothing would always stop this one at once: it is not asked.
        asksStop = s.op != RegexpOp::kRepeat || s.min != 0;
        stopNext = s.next != kNoNode ? s.next : next != kNoNode ? program_.nodes[next].next : kNoNode;
    }
    const auto eol = static_cast<ptrdiff_t>(subject_.size());
    int32_t count = 0;
    ptrdiff_t good = at;
    bool stalled = false;  // the last round matched nothing and changed nothing
    // Unlike the original, whose count stops at 65536, a closure without a maximum has no limit.
    while (max == kUnbounded || count < max) {
        const int32_t due = nextCapture_;
        const ptrdiff_t end = matchNode(node.left, at, stop);
        if (end == kFailed) break;
        ++count;
        good = end;
        const bool empty = end == at && nextCapture_ == due;
        at = end;
        if (asksStop && matchNode(stop, at, stopNext) != kFailed && counted(count)) break;
        if (gaveUp_) return kFailed;
        if (at >= eol) break;
        if (empty && stalled) {
            // Every further round would do the same: the count runs to the end of its loop.
            count = max == kUnbounded ? std::max(count, int32_t{min}) : max;
            break;
        }
        stalled = empty;
    }
    return counted(count) ? good : kFailed;
}

bool RegexpMatcher::atWordBoundary(ptrdiff_t at) const {
    const auto eol = static_cast<ptrdiff_t>(subject_.size());
    // Past the end reads as a NUL byte, which is no space.
    const auto spaceAt = [&](ptrdiff_t i) {
        return i >= 0 && i < eol && isSpaceByte(static_cast<uint8_t>(subject_[i]));
    };
    return (at == bol_ && !spaceAt(at)) || (at == eol && !spaceAt(at - 1)) || (!spaceAt(at) && spaceAt(at + 1)) ||
           (spaceAt(at) && !spaceAt(at + 1));
}

}  // namespace squirrel::stdlib
