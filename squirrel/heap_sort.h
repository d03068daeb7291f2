#pragma once
// array.sort() as the original sorts: in place, by a heap sort whose sift-down takes item 0 as its own
// first child, so that it also compares an item with itself. Equal keys end in its order, and a compare
// function sees the same calls in the same sequence.
//
// The sort is a machine that stops at every comparison, so that a compare function written in the
// language can run as a frame of the interpreter loop (see OP_CALL) instead of a nested call: pending()
// names the two items to compare, resume() takes the answer, makes the swaps it decides and stops at
// the next comparison. A compare function that resizes the array gets an error rather than reads
// outside it.

#include <cstdint>
#include <string_view>
#include <utility>

#include "squirrel/objects.h"

namespace squirrel {

[[noreturn]] void raise(std::string_view message);  // vm.h

class HeapSorter {
public:
    // The array must have at least two items.
    explicit HeapSorter(ArrayObject* array) : array_(array), n_(static_cast<int64_t>(array->items.size())) {
        i_ = n_ / 2;
        startSift(i_, n_ - 1);
    }

    bool done() const { return phase_ == kDone; }
    // The items to compare, while not done.
    const Value& first() { return item(x_); }
    const Value& second() { return item(y_); }
    // The comparison's answer: <0, 0 or >0.
    void resume(int32_t order) {
        if (stage_ == kChildren) {
            if (order <= 0) ++child_;
            compare(root_, child_, kRoot);
            return;
        }
        if (order >= 0) {
            nextSift();
            return;
        }
        if (root_ == child_) raise("inconsistent compare function");
        std::swap(item(root_), item(child_));
        root_ = child_;
        sift();
    }

private:
    enum Phase : uint8_t { kBuilding, kTakingTop, kDone };
    enum Stage : uint8_t { kChildren, kRoot };

    Value& item(int64_t k) {
        if (static_cast<uint64_t>(k) >= array_->items.size()) raise("the array was resized while sorting");
        return array_->items[static_cast<size_t>(k)];
    }
    void compare(int64_t x, int64_t y, Stage stage) {
        x_ = x;
        y_ = y;
        stage_ = stage;
    }
    void startSift(int64_t root, int64_t bottom) {
        root_ = root;
        bottom_ = bottom;
        sift();
    }
    // Sets the next comparison of the sift under way, or goes on to the next sift.
    void sift() {
        if (root_ * 2 > bottom_) {
            nextSift();
            return;
        }
        child_ = root_ * 2;
        if (child_ != bottom_)
            compare(child_, child_ + 1, kChildren);
        else
            compare(root_, child_, kRoot);
    }
    void nextSift() {
        if (phase_ == kBuilding) {
            if (--i_ >= 0) {
                startSift(i_, n_ - 1);
                return;
            }
            phase_ = kTakingTop;
            i_ = n_;
        }
        if (--i_ < 1) {
            phase_ = kDone;
            return;
        }
        std::swap(item(0), item(i_));
        startSift(0, i_ - 1);
    }

    ArrayObject* array_;
    int64_t n_;
    Phase phase_ = kBuilding;
    Stage stage_ = kChildren;
    int64_t i_ = 0, root_ = 0, bottom_ = 0, child_ = 0;
    int64_t x_ = 0, y_ = 0;
};

// A sort whose compare function runs as frames of the interpreter loop: the CALL of sort() at stack
// index `fnIndex` (its array and compare function in the two slots after) waits for it.
struct ActiveSort {
    HeapSorter sorter;
    int32_t fnIndex;
};

}  // namespace squirrel
