#pragma once
// An execution stack: the virtual machine's main thread and every coroutine made by newthread().
// Registers live in one fixed-size, lazily committed value stack, so pointers into it stay valid
// for the thread's whole life.

#include <vector>

#include "squirrel/heap_sort.h"
#include "squirrel/objects.h"

namespace squirrel {

struct Frame {
    ClosureObject* closure = nullptr;       // the running script function, or nullptr
    NativeClosureObject* native = nullptr;  // the running native function, or nullptr
    const uint32_t* pc = nullptr;
    int32_t base = 0;  // stack index of register 0 (`this`); the callee value sits at base - 1
    int32_t top = 0;   // first stack index above this frame's registers
    int32_t varargBase = 0;
    int32_t varargCount = 0;
    uint32_t trapBase = 0;  // traps below this index belong to outer frames
    uint8_t flags = 0;
    int32_t resultSlot = 0;                // kFrameInline: stack index of the caller's destination register
    GeneratorObject* generator = nullptr;  // set while a generator's body runs in this frame (always inline)
};

// Frame flags.
constexpr uint8_t kFrameReturnThis = 2;  // a constructor: the call's result is `this`
// A frame run for an instruction of the frame below, which continues with its next instruction: a
// metamethod's result goes to `resultSlot` (dropped when negative); a generator's (`generator` set)
// yielded or returned value goes to the OP_RESUME or OP_FOREACH that resumed it.
constexpr uint8_t kFrameInline = 4;
// An error escaping this (inline) frame becomes the error of the caller's failed operation, as a
// failing `_get` means a missing member and a failing `_add` an arithmetic error.
constexpr uint8_t kFrameGuarded = 8;
// Pushed while the debug hook was armed: its return raises the hook's 'r' event (a call raises 'c' on
// the slow path of calls, which an armed hook makes every call take).
constexpr uint8_t kFrameHooked = 16;
// An inline frame of a sort's compare function (see ActiveSort): its return hands the answer to the sort.
constexpr uint8_t kFrameSort = 32;
// The frame holds extra arguments (vargv) or has opened an error trap, which its return must let go:
// the one test of a plain return is that a frame has no flags at all.
constexpr uint8_t kFrameSlowReturn = 64;

// The call frames of a thread: a fixed reservation (mapped lazily by the allocator) so that
// pushing a frame never moves the others and costs no allocation.
// Zeroed memory for the fixed-size stacks, mapped straight from the system: its pages are committed
// only as they are touched. (calloc maps large blocks like this only until malloc's threshold for
// mapping has grown past their size, which freeing one such block makes it do; from then on each new
// machine's stacks were cleared byte by byte.) Throws std::bad_alloc when nothing can be mapped.
void* mapZeroedPages(size_t bytes);
void unmapPages(void* pages, size_t bytes);

class FrameStack {
public:
    explicit FrameStack(size_t capacity);
    ~FrameStack();
    FrameStack(const FrameStack&) = delete;
    FrameStack& operator=(const FrameStack&) = delete;
    size_t size() const { return static_cast<size_t>(end_ - data_); }
    size_t capacity() const { return capacity_; }
    bool empty() const { return end_ == data_; }
    Frame& back() { return end_[-1]; }
    const Frame& operator[](size_t k) const { return data_[k]; }
    Frame& operator[](size_t k) { return data_[k]; }
    // Kept as pointers: a call pushes and a return pops without working out an address.
    Frame& emplace_back() {
        Frame& f = *end_++;
        f = Frame();
        return f;
    }
    void push_back(const Frame& f) { *end_++ = f; }
    void pop_back() { --end_; }
    void clear() { end_ = data_; }

private:
    Frame* data_;
    Frame* end_;  // one past the innermost frame
    size_t capacity_;
};

struct Trap {
    uint32_t frameDepth;  // number of frames when the trap was set
    const uint32_t* target;
    int32_t errorSlot;  // absolute stack index receiving the error
    int32_t top;
};

// The open error traps of a thread, innermost last. Every call and return compares their number with
// the frame's trapBase, so the number is a member of its own rather than worked out from the storage.
class TrapStack {
public:
    size_t size() const { return size_; }
    Trap& back() { return items_[size_ - 1]; }
    const Trap& operator[](size_t k) const { return items_[k]; }
    void push_back(const Trap& t) {
        if (size_ == items_.size())
            items_.push_back(t);
        else
            items_[size_] = t;
        ++size_;
    }
    void pop_back() { --size_; }
    void shrink(size_t n) { size_ = n; }  // drops the traps from index n on (n <= size())
    void clear() { size_ = 0; }

private:
    std::vector<Trap> items_;
    size_t size_ = 0;
};

struct Thread : Object {
    enum Status : uint8_t { Idle, Running, Suspended } status = Idle;
    Vm* vm;
    Value* stack;
    int32_t stackSize;
    int32_t top = 0;
    int32_t highWater = 0;
    FrameStack frames;  // room for one frame a stack slot (see checkStack)
    TrapStack traps;
    std::vector<Value> varargs;
    std::vector<ActiveSort> sorts;  // innermost last, one for each kFrameSort frame
    Value function;                 // what call() starts
    Value transfer;                 // the value passed by suspend() / wakeup()
    bool suspendRequested = false;
    int32_t nativeDepth = 0;       // nested native-to-script entries
    int32_t suspendableDepth = 0;  // nativeDepth at which suspend() may stop the thread
    int32_t suspendSlot = 0;       // where wakeup() puts its value

    Thread(Vm* vm, int32_t size);
    ~Thread() override;
};

}  // namespace squirrel
