// One recursive call per nested group, closure or alternation (depth-limited); sequences, rounds
// of a closure and branches are loops. A search stops early once the step budget is spent.

#include "squirrel/stdlib/regexp_matcher.h"

#include <algorithm>

#include "squirrel/stdlib/byte_classes.h"

namespace squirrel::stdlib {

ptrdiff_t RegexpMatcher::matchAt(size_t at) {
    std::fill(captures_.begin(), captures_.end(), RegexpSpan{});
    nextCapture_ = 0;
    return matchNode(program_.root, static_cast<ptrdiff_t>(at));
}

ptrdiff_t RegexpMatcher::matchNode(int32_t index, ptrdiff_t at) {
    if (gaveUp_) return kFailed;
    if (++steps_ > kMaxRegexpMatchSteps || depth_ == kMaxRegexpMatchDepth) {
        gaveUp_ = true;
        return kFailed;
    }
    const RegexpNode& node = program_.nodes[index];
    const auto size = static_cast<ptrdiff_t>(subject_.size());
    switch (node.op) {
        case RegexpOp::kByte:
            return at < size && static_cast<uint8_t>(subject_[at]) == node.byte ? at + 1 : kFailed;
        case RegexpOp::kAnyByte:
            return at < size ? at + 1 : kFailed;
        case RegexpOp::kByteSet:
            return at < size && program_.sets[node.a].has(static_cast<uint8_t>(subject_[at])) ? at + 1 : kFailed;
        case RegexpOp::kBeginning:
            return at == 0 ? at : kFailed;
        case RegexpOp::kEnd:
            return at == size ? at : kFailed;
        case RegexpOp::kWordBoundary:
            return atWordBoundary(at) ? at : kFailed;
        case RegexpOp::kNotWordBoundary:
            return atWordBoundary(at) ? kFailed : at;
        case RegexpOp::kBranch:
            break;  // reached only through its kAlternation
        case RegexpOp::kGroup:
        case RegexpOp::kAlternation:
        case RegexpOp::kRepeat: {
            ++depth_;
            ptrdiff_t end = kFailed;
            if (node.op == RegexpOp::kGroup) {
                end = matchGroup(node, at);
            } else if (node.op == RegexpOp::kRepeat) {
                end = matchRepeat(node, at);
            } else {
                for (int32_t branch = node.a; branch != kNoNode && end == kFailed;
                     branch = program_.nodes[branch].next) {
                    end = matchSequence(program_.nodes[branch].a, at);
                }
            }
            --depth_;
            return end;
        }
    }
    return kFailed;
}

ptrdiff_t RegexpMatcher::matchSequence(int32_t first, ptrdiff_t at) {
    for (int32_t n = first; n != kNoNode && at != kFailed; n = program_.nodes[n].next) at = matchNode(n, at);
    return at;
}

ptrdiff_t RegexpMatcher::matchGroup(const RegexpNode& node, ptrdiff_t at) {
    const int32_t capture = node.b;
    const bool records = capture >= nextCapture_ && !captures_.empty();
    if (records) nextCapture_ = capture + 1;
    const ptrdiff_t end = matchSequence(node.a, at);
    if (records) {
        captures_[capture] = end == kFailed
                                 ? RegexpSpan{}
                                 : RegexpSpan{base_ + static_cast<size_t>(at), base_ + static_cast<size_t>(end)};
    }
    return end;
}

ptrdiff_t RegexpMatcher::matchRepeat(const RegexpNode& node, ptrdiff_t at) {
    const int32_t min = node.b;
    const int32_t max = node.c;
    const int32_t stop = node.follow;
    // A following closure that may match nothing would always stop this one at once: it is not asked.
    const bool asksStop =
        stop != kNoNode && !(program_.nodes[stop].op == RegexpOp::kRepeat && program_.nodes[stop].b == 0);
    int32_t count = 0;
    while (max == kUnbounded || count < max) {
        const ptrdiff_t next = matchNode(node.a, at);
        if (next == kFailed) break;
        ++count;
        // A round that consumed nothing would repeat identically until the bounds are met.
        if (next == at) return max == kUnbounded || min <= max ? at : kFailed;
        at = next;
        if (asksStop && count >= min && matchNode(stop, at) != kFailed) break;
        if (at == static_cast<ptrdiff_t>(subject_.size())) break;
    }
    return count >= min ? at : kFailed;
}

bool RegexpMatcher::atWordBoundary(ptrdiff_t at) const {
    const auto size = static_cast<ptrdiff_t>(subject_.size());
    // Past the end reads as a NUL byte, which is no space.
    const auto spaceAt = [&](ptrdiff_t i) { return i < size && isSpaceByte(static_cast<uint8_t>(subject_[i])); };
    if (at == 0 && !spaceAt(0)) return true;
    if (at == size && at > 0 && !spaceAt(at - 1)) return true;
    return spaceAt(at) != spaceAt(at + 1);
}

}  // namespace squirrel::stdlib
