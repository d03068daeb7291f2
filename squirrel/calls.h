#pragma once
// Call frames inside the interpreter: setting up script, native and constructor calls, unwinding
// frames, and the limits that turn runaway recursion into the "stack overflow" error.

#include <cstddef>

#include "squirrel/vm.h"

namespace squirrel {

constexpr int32_t kMaxNativeDepth = 220;  // nested native-to-script entries before "stack overflow"
constexpr int32_t kStackMargin = 8;
constexpr std::ptrdiff_t kMaxNativeStackBytes = 3 << 20;  // of the C++ stack, from the embedding entry

// Drops the references held in the stack slots [from, end). Scalars left behind hold nothing:
// registers above the running frame's may hold stale scalars, never references. (Two slots a step:
// every return runs this over the callee's registers, most of which hold scalars, and the loop's own
// test costs as much as a slot's.)
inline void dropReferences(Value* from, Value* end) {
    Value* r = from;
    for (; r + 1 < end; r += 2) {
        if (r[0].isObject()) r[0].setNull();
        if (r[1].isObject()) r[1].setNull();
    }
    if (r < end && r->isObject()) r->setNull();
}
// dropReferences() for the registers of a returning frame, [from, end), where `end` is a frame's
// top: the stack holds more than kStackMargin slots above it. By then most registers hold scalars, so
// the type bytes are or-ed together eight at a time (reading up to eight slots from `end` on, which
// hold no references either) and only a frame still holding an object clears slot by slot.
inline void dropFrameRegisters(Value* from, Value* end) {
    static_assert(static_cast<uint32_t>(Type::String) == 4 && static_cast<uint32_t>(Type::Bool) == 3,
                  "scalar types are 0-3: any object type or-ed in gives 4 or more");
    static_assert(kStackMargin >= 8);
    auto kindsOfEight = [](const Value* r) {
        return static_cast<uint32_t>(r[0].type) | static_cast<uint32_t>(r[1].type) | static_cast<uint32_t>(r[2].type) |
               static_cast<uint32_t>(r[3].type) | static_cast<uint32_t>(r[4].type) | static_cast<uint32_t>(r[5].type) |
               static_cast<uint32_t>(r[6].type) | static_cast<uint32_t>(r[7].type);
    };
    uint32_t kinds = kindsOfEight(from);  // most frames have no more registers than these
    for (const Value* r = from + 8; r < end; r += 8) kinds |= kindsOfEight(r);
    if (kinds >= static_cast<uint32_t>(Type::String)) dropReferences(from, end);
}
inline void clearRange(Thread& th, int32_t from, int32_t to) {
    dropReferences(th.stack + from, th.stack + to);
}
void popFrame(Thread& thread);
void unwindTo(Thread& thread, size_t depth);
// Raises "stack overflow" unless registers up to `needTop` and one more frame fit. Every frame's base
// lies above the base of the frame below it, so a thread holds fewer frames than stack slots and,
// with room for a frame per slot (see Thread), a frame fits wherever its registers do; the frame
// count is checked here all the same, off the path of plain calls.
inline void checkStack(Thread& th, int32_t needTop) {
    if (needTop + kStackMargin >= th.stackSize || th.frames.size() + 1 >= th.frames.capacity()) raise("stack overflow");
    if (needTop > th.highWater) th.highWater = needTop;
}
// Raises "stack overflow" when natives and scripts calling each other nest too deeply, counted both
// in entries and in bytes of the C++ stack (frames are much larger in unoptimised sanitizer builds).
inline void checkNativeNesting(Thread& th) {
    char here;
    const char* base = th.vm->cStackBase;
    if (th.nativeDepth >= kMaxNativeDepth || (base && base - &here > kMaxNativeStackBytes)) raise("stack overflow");
}
// Calls the native function `nc` at stack index fnIndex with nargs arguments (`this` first) after it;
// the result replaces the function.
void callNative(Thread& thread, NativeClosureObject* nc, int32_t fnIndex, int32_t nargs);
// Sets up a call of the value at stack index fnIndex with nargs arguments (`this` first) after it.
// Returns true when a script frame was pushed (the caller must run it), false when the result is
// already in the function's slot.
bool prepareCall(Thread& thread, int32_t fnIndex, int32_t nargs, uint8_t flags);
// Pushes the frame of a plain script function (no defaults, varargs, generator or bound environment)
// called with exactly its parameters, when there is room: the new frame, or nullptr.
[[gnu::always_inline]] inline Frame* pushPlainFrame(Thread& th, ClosureObject* callee, int32_t fnIndex, int32_t nargs) {
    FuncProto* p = callee->proto;
    int32_t newTop = fnIndex + 1 + p->maxRegs;
    if (nargs != callee->plainArgs || newTop + kStackMargin >= th.stackSize) return nullptr;
    if (newTop > th.highWater) th.highWater = newTop;
    Frame& nf = th.frames.emplace_back();
    nf.closure = callee;
    nf.pc = p->code.data();
    nf.base = fnIndex + 1;
    nf.top = newTop;
    nf.trapBase = static_cast<uint32_t>(th.traps.size());
    return &nf;
}

// Pushes an inline frame (kFrameInline plus `flags`) running the metamethod `mm` on `self` with one or
// two arguments above the running frame. Returns false, pushing nothing, unless `mm` is a plain script
// function taking exactly those arguments and there is room; the caller then calls it the long way.
// (Inlined: metamethods of vector arithmetic run as often as the arithmetic itself.)
[[gnu::always_inline]] inline bool enterMetamethod(Thread& th, const Value& mm, const Value& self, const Value& arg,
                                                   const Value* arg2, int32_t resultSlot, uint8_t flags) {
    int32_t fnIndex = th.top;
    // With the hook armed, the long way raises the call's events.
    if (mm.type != Type::Closure || th.vm->debugHookArmed ||
        !pushPlainFrame(th, static_cast<ClosureObject*>(mm.o), fnIndex, arg2 ? 3 : 2))
        return false;
    Frame& f = th.frames.back();
    f.flags = kFrameInline | flags;
    f.resultSlot = resultSlot;
    // The slots above the running frame hold no references.
    copyToUnreferenced(th.stack[fnIndex], mm);
    copyToUnreferenced(th.stack[fnIndex + 1], self);
    copyToUnreferenced(th.stack[fnIndex + 2], arg);
    if (arg2) copyToUnreferenced(th.stack[fnIndex + 3], *arg2);
    return true;
}

// Calls `fn` with `self` as `this` and the arguments a and b, without reporting an error: what callValue
// does, on a short path when `fn` is a plain script function taking exactly them (a sort's compare
// function, called thousands of times a sort).
Value callWithTwo(Thread& thread, const Value& fn, const Value& self, const Value& a, const Value& b);

// Pushes the frame of a suspended generator (kFrameInline, `generator` set) above the running frame,
// whose OP_RESUME or OP_FOREACH resumes it: its next yield or its return ends the frame and hands the
// value to that instruction. Raises for a dead or running generator.
void enterGenerator(Thread& thread, GeneratorObject* gen);

}  // namespace squirrel
