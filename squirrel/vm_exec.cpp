// The interpreter loop: dispatch of every opcode, calls and returns without C++ recursion between
// script functions, tail calls and error traps.

#include <algorithm>
#include <cstring>
#include <iterator>
#include <stdexcept>

#include "squirrel/calls.h"
#include "squirrel/debug_hook.h"
#include "squirrel/opcodes.h"

namespace squirrel {

namespace {

// The storage of member `key` of an instance: its own field, or for reading the class's shared
// method or static value. Null when the class has no such member. (Inlined: the call would cost as
// much as the lookup.)
[[gnu::always_inline]] inline Value* instanceSlot(const Value& inst, const Value& key, bool forWrite) {
    auto* obj = static_cast<InstanceObject*>(inst.o);
    ClassObject* cls = obj->cls();
    int32_t idx = cls->indexOf(key);
    if (idx < 0) return nullptr;
    ClassMember& m = cls->members[static_cast<size_t>(idx)];
    if (m.kind == ClassMember::Field) return &obj->fields()[m.fieldSlot];
    return forWrite ? nullptr : &m.value;
}

// The slot an assignment stores into without further ado: an existing table slot, an instance's field or
// an array item in range; nullptr for everything else.
[[gnu::always_inline]] inline Value* fastSlot(const Value& obj, const Value& key) {
    if (obj.type == Type::Table) return static_cast<TableObject*>(obj.o)->find(key);
    if (obj.type == Type::Instance) return instanceSlot(obj, key, true);
    if (obj.type == Type::Array && key.type == Type::Integer) {
        auto* a = static_cast<ArrayObject*>(obj.o);
        if (static_cast<uint32_t>(key.i) < a->items.size()) return &a->items[static_cast<size_t>(key.i)];
    }
    return nullptr;
}

// Ordering comparison `kind` (kCmpLt to kCmpGe) between two floats, where NaN, as in compare(), is
// neither less nor greater. (Integers go through integerComparisonSkips; equality through equals().)
inline bool compareFloats(uint32_t kind, float x, float y) {
    switch (kind) {
        case kCmpLt:
            return x < y;
        case kCmpLe:
            return x <= y;
        case kCmpGt:
            return x > y;
        default:
            return x >= y;
    }
}

// Whether a JCMP or JCMPI whose operand C is `c` skips its JMP when comparing the integers x and y.
// Bit o of a comparison's mask says whether it holds when x is less than (o = 0), equal to (1) or
// greater than (2) y; one shift of a constant of sixteen such masks, indexed by C (kind and
// kCmpInvert), replaces a jump on the kind.
constexpr uint64_t integerSkipMasks() {
    constexpr uint8_t holds[] = {0b001, 0b011, 0b100, 0b110, 0b010, 0b101};  // in CompareKind order
    uint64_t masks = 0;
    for (uint32_t kind = kCmpLt; kind <= kCmpNe; ++kind) {
        masks |= uint64_t{holds[kind]} << (4 * kind);
        masks |= uint64_t{holds[kind] ^ 7u} << (4 * (kind | kCmpInvert));
    }
    return masks;
}
inline bool integerComparisonSkips(uint32_t c, int32_t x, int32_t y) {
    const uint32_t outcome = x < y ? 0 : x == y ? 1 : 2;
    return (integerSkipMasks() >> (4 * (c & 15) + outcome)) & 1;
}

// Whether the instances' default delegate has a function named `key`.
bool isInstanceDelegateName(Vm& vm, const Value& key) {
    const Value& dd = vm.defaultDelegates[static_cast<int>(Type::Instance)];
    return dd.type == Type::Table && static_cast<TableObject*>(dd.o)->find(key);
}

// `==` with two integers, the common case, decided inline.
inline bool sameIntegerOrEquals(const Value& a, const Value& b) {
    if (a.type == Type::Integer && b.type == Type::Integer) return a.i == b.i;
    return equals(a, b);
}

// countStep() under a step limit: raises when the budget is spent. It stays spent, so a script that
// catches "step limit exceeded" fails again at its next loop or call instead of running on without a
// limit.
[[gnu::noinline, gnu::cold]] void spendStep(Vm& vm) {
    if (vm.stepBudget == 0) raise("step limit exceeded");
    --vm.stepBudget;
}
// Counts one backward jump or call against the step limit. Without a limit (the budget is negative) a
// step costs the one test of the budget's sign.
inline void countStep(Vm& vm) {
    if (vm.stepBudget >= 0) [[unlikely]]
        spendStep(vm);
}

// Where OP_FOREACH goes on with a next item: the target of the JMP after it (`next` points there), the
// start of the loop's body. Counts against the step limit, as a backward JMP does.
inline const uint32_t* loopBack(Vm& vm, const uint32_t* next) {
    countStep(vm);
    return next + 1 + argSBx(*next);
}

// The JMP at `next` (after a JCMP or JCMPI that does not skip it), taken at once: where it goes.
inline const uint32_t* takeJump(Vm& vm, const uint32_t* next) {
    const int32_t offset = argSBx(*next);
    if (offset < 0) countStep(vm);
    return next + 1 + offset;
}

// The next step of a foreach loop over an array (state: the next index, null at first): false when
// the loop is done. (Inlined into the interpreter loop, where arrays are the common case; after the
// first step the state is an integer that only counts up.)
[[gnu::always_inline]] inline bool arrayStep(ArrayObject* a, Value& state, Value& key, Value& val) {
    if (state.type != Type::Integer) state.setInt(0);
    if (static_cast<uint32_t>(state.i) >= a->items.size()) return false;
    key.setInt(state.i);
    const Value& item = a->items[static_cast<uint32_t>(state.i)];
    if (item.type == Type::WeakRef)
        val = static_cast<WeakRefObject*>(item.o)->get();
    else
        val = item;
    ++state.i;
    return true;
}

// The next step of a foreach loop over anything but an array or a generator (see OP_FOREACH).
bool foreachStep(Thread& th, Value* base, uint32_t i) {
    Value& container = base[argA(i)];
    Value& state = base[argA(i) + 1];
    Value& key = base[argB(i)];
    Value& val = base[argC(i)];
    switch (container.type) {
        case Type::Table: {
            auto* t = static_cast<TableObject*>(container.o);
            int32_t idx = t->next(state.isNull() ? 0 : static_cast<uint32_t>(state.i));
            if (idx < 0) return false;
            key = t->nodes[idx].key;
            const Value& item = t->nodes[idx].value;
            val = item.type == Type::WeakRef ? static_cast<WeakRefObject*>(item.o)->get() : item;
            state = Value(idx + 1);
            return true;
        }
        case Type::Class: {
            auto* c = static_cast<ClassObject*>(container.o);
            int32_t idx = c->memberIndex->next(state.isNull() ? 0 : static_cast<uint32_t>(state.i));
            if (idx < 0) return false;
            key = c->memberIndex->nodes[idx].key;
            val = c->members[static_cast<size_t>(c->memberIndex->nodes[idx].value.i)].value;
            state = Value(idx + 1);
            return true;
        }
        case Type::String: {
            StringObject* s = asString(container);
            int32_t idx = state.isNull() ? 0 : state.i;
            if (static_cast<uint32_t>(idx) >= s->length) return false;
            key = Value(idx);
            val = Value(static_cast<int32_t>(static_cast<signed char>(s->chars()[idx])));
            state = Value(idx + 1);
            return true;
        }
        case Type::Instance:
        case Type::UserData: {
            // As in the original, an error inside _nexti is dropped: the loop fails as without _nexti.
            Value mm, next;
            if (findMetamethod(th, container, Metamethod::Nexti, mm)) {
                Value args[2] = {container, state};
                try {
                    next = callValue(th, mm, args, 2, false);
                } catch (const ScriptError&) {
                    raise("_nexti failed");
                }
                if (next.isNull()) return false;
                Value v;
                if (!getValue(th, container, next, v)) raise("_nexti returned an invalid idx");
                state = next;
                key = next;
                val = std::move(v);
                return true;
            }
            if (container.type == Type::Instance) raise("_nexti failed");
            break;
        }
        default:
            break;
    }
    raise(std::string("cannot iterate ") + typeName(container.type));
}

// Hands the value a generator yielded (`yielded`) or returned to the instruction of the running frame
// that resumed it: `resume` takes either; a foreach loop takes a yielded value as its next item (and
// goes back into its body) and ends when the generator returns.
void finishResume(Thread& th, Value&& result, bool yielded) {
    --th.nativeDepth;  // see enterGenerator
    Frame& caller = th.frames.back();
    uint32_t i = caller.pc[-1];
    Value* base = th.stack + caller.base;
    if (opOf(i) == OP_RESUME) {
        base[argA(i)] = std::move(result);
    } else if (yielded) {
        // The state counts the items so far from 0, as the original's iterator does.
        Value& state = base[argA(i) + 1];
        int32_t idx = state.isNull() ? 0 : state.i + 1;
        base[argB(i)].setInt(idx);
        base[argC(i)] = std::move(result);
        state.setInt(idx);
        caller.pc = loopBack(*th.vm, caller.pc);
    } else {
        ++caller.pc;
    }
}

// A sort's next comparison as an inline frame running its compare function above the running frame
// (see ActiveSort); false when there is no room.
bool pushComparison(Thread& th) {
    ActiveSort& sort = th.sorts.back();
    return enterMetamethod(th, th.stack[sort.fnIndex + 2], th.vm->rootTable, sort.sorter.first(), &sort.sorter.second(),
                           -1, kFrameInline | kFrameSort);
}

// Ends the innermost sort: the CALL that started it has its result (null) and continues.
void endSort(Thread& th) {
    int32_t fnIndex = th.sorts.back().fnIndex;
    th.sorts.pop_back();
    --th.nativeDepth;
    th.stack[fnIndex].setNull();
    clearRange(th, fnIndex + 1, fnIndex + 3);
}

// The CALL at stack index fnIndex of sort(compare) on an array of two items or more, when the compare
// function is a plain script function: runs the sort with the compare function's calls as frames of
// this loop. False, with nothing done, when the call must go the long way.
bool startSort(Thread& th, int32_t fnIndex) {
    auto* array = static_cast<ArrayObject*>(th.stack[fnIndex + 1].o);
    const Value& cmp = th.stack[fnIndex + 2];
    if (array->items.size() < 2 || cmp.type != Type::Closure || th.vm->debugHookArmed) return false;
    // Counted as a native entry, as the sort is one: suspend() cannot stop the thread inside it.
    ++th.nativeDepth;
    checkNativeNesting(th);
    th.sorts.push_back({HeapSorter(array), fnIndex});
    th.top = th.frames.back().top;
    if (pushComparison(th)) return true;
    th.sorts.pop_back();
    --th.nativeDepth;
    return false;
}

// Starts the arithmetic metamethod `mm` of instance `a` as an inline frame writing R[resultSlot];
// false when there is none to start that way (arith() then does the whole operation).
bool enterArithMetamethod(Thread& th, const Value& a, const Value& b, Metamethod mm, int32_t resultSlot) {
    // A string right operand of + means concatenation, which comes before the metamethod.
    if (a.type != Type::Instance || b.type == Type::String) return false;
    const Value* fn = instanceMetamethod(th, a, mm);
    return fn && enterMetamethod(th, *fn, a, b, nullptr, resultSlot, kFrameGuarded);
}

// The error of the caller's instruction whose inline metamethod failed (see kFrameGuarded): a missing
// member for a read or a store, an arithmetic error otherwise.
Value failedOperationError(Thread& th, const Frame& caller) {
    uint32_t i = caller.pc[-1];
    const Value* base = th.stack + caller.base;
    const Value* K = caller.closure->proto->constants.data();
    try {
        switch (opOf(i)) {
            case OP_GET:
                raiseIndexMissing(th, base[argC(i)]);
            case OP_GETK:
                raiseIndexMissing(th, K[argC(i)]);
            case OP_SET:
                raiseIndexMissing(th, base[argB(i)]);
            case OP_SETK:
                raiseIndexMissing(th, K[argB(i)]);
            default: {
                bool isK = opOf(i) >= OP_ADDK;
                char op = "+-*/%"[(opOf(i) - (isK ? OP_ADDK : OP_ADD))];
                raiseArithError(op, base[argB(i)], isK ? K[argC(i)] : base[argC(i)]);
            }
        }
    } catch (ScriptError& e) {
        return std::move(e.value);
    }
}

// The interpreter proper. Returns when the frame at depth `stopDepth` has returned or the thread
// was suspended.
void run(Thread& th, size_t stopDepth) {
    Vm& vm = *th.vm;
    const Frame* const stopFrame = &th.frames[stopDepth];  // run() returns when this frame returns
    // Where each opcode's handler starts, in OpCode order. The loop jumps through this table rather than
    // through the switch's own, so that the compiler can end every handler with its own copy of that
    // indirect jump instead of all returning to one shared dispatch (see CMakeLists.txt); the switch
    // only gives the handlers their structure (`break` ends one).
    static const void* const handlers[] = {
#define SQ_HANDLER_ADDRESS(name, a, b, c, flow, wide) &&handle_OP_##name,
        SQ_OPCODES(SQ_HANDLER_ADDRESS)
#undef SQ_HANDLER_ADDRESS
    };
    static_assert(std::size(handlers) == OP_COUNT);
    // The running frame's pc lives in `pc` and reaches `f->pc` only when something else may read it:
    // before a frame is pushed above this one or the loop is reentered, before anything that can run
    // script code or look at the call stack (natives, metamethods, the debug hook), and, through the
    // handler below, when an error leaves the loop. Plain register work never stores it.
#define SQ_SAVE_PC() (f->pc = pc)
    Value jumpImmediate;  // OP_JCMPI's operand as a value, for its slow path
    Frame* f;
    const uint32_t* pc;
    try {
    reentry:
        f = &th.frames.back();
    enterFrame:  // runs f, the innermost frame
        FuncProto* proto = f->closure->proto;
        pc = f->pc;
        Value* base = th.stack + f->base;
        const Value* K = proto->constants.data();
        th.top = f->top;

        uint32_t i;  // the instruction being run
        for (;;) {
            i = *pc++;
            const Value* keyOperand;  // the operand that differs between two opcodes sharing a handler
            goto* handlers[opOf(i)];
            switch (opOf(i)) {
                case OP_LOADK:
                handle_OP_LOADK:
                    base[argA(i)] = K[argBx(i)];
                    break;
                case OP_LOADINT:
                handle_OP_LOADINT:
                    base[argA(i)].setInt(argSBx(i));
                    break;
                case OP_LOADNULL:
                handle_OP_LOADNULL:
                    for (uint32_t r = argA(i); r <= argA(i) + argB(i); ++r) base[r].setNull();
                    break;
                case OP_LOADBOOL:
                handle_OP_LOADBOOL:
                    base[argA(i)] = Value::boolean(argB(i) != 0);
                    break;
                case OP_MOVE:
                handle_OP_MOVE:
                    base[argA(i)] = base[argB(i)];
                    break;
                case OP_GETOUTER:
                handle_OP_GETOUTER:
                    base[argA(i)] = f->closure->outers[argB(i)];
                    break;
                case OP_GETENV:
                handle_OP_GETENV : {
                    const Value& key = K[argBx(i)];
                    Value* v = nullptr;
                    if (base[0].type == Type::Table)
                        v = static_cast<TableObject*>(base[0].o)->findString(asString(key));
                    else if (base[0].type == Type::Instance && !(v = instanceSlot(base[0], key, false)) &&
                             !isInstanceDelegateName(vm, key) && !instanceMetamethod(th, base[0], Metamethod::Get) &&
                             vm.rootTable.type == Type::Table)
                        // Not a member, nor served by the default delegate or _get: a global name.
                        v = static_cast<TableObject*>(vm.rootTable.o)->findString(asString(key));
                    if (v && v->type != Type::WeakRef) {
                        base[argA(i)] = *v;
                        break;
                    }
                    SQ_SAVE_PC();
                    Value out;
                    if (!getValue(th, base[0], key, out) && !getValue(th, vm.rootTable, key, out))
                        raiseIndexMissing(th, key);
                    base[argA(i)] = std::move(out);
                    break;
                }
                case OP_SETENV:
                handle_OP_SETENV : {
                    const Value& key = K[argBx(i)];
                    Value* v = nullptr;
                    if (base[0].type == Type::Table)
                        v = static_cast<TableObject*>(base[0].o)->findString(asString(key));
                    else if (base[0].type == Type::Instance)
                        v = instanceSlot(base[0], key, true);
                    if (v) {
                        *v = base[argA(i)];
                        break;
                    }
                    SQ_SAVE_PC();
                    Value self = base[0];
                    Value out;
                    if (!rawGet(self, key, out) && rawGet(vm.rootTable, key, out)) self = vm.rootTable;
                    setValue(th, self, key, base[argA(i)]);
                    break;
                }
                case OP_GETROOT:
                handle_OP_GETROOT : {
                    if (vm.rootTable.type == Type::Table) {
                        Value* v = static_cast<TableObject*>(vm.rootTable.o)->find(K[argBx(i)]);
                        if (v && v->type != Type::WeakRef) {
                            base[argA(i)] = *v;
                            break;
                        }
                    }
                    SQ_SAVE_PC();
                    Value out;
                    getOrRaise(th, vm.rootTable, K[argBx(i)], out);
                    base[argA(i)] = std::move(out);
                    break;
                }
                case OP_ROOT:
                handle_OP_ROOT:
                    base[argA(i)] = vm.rootTable;
                    break;
                case OP_GETPARENT:
                handle_OP_GETPARENT : {
                    SQ_SAVE_PC();
                    Value parent = parentOf(base[argB(i)]);
                    base[argA(i)] = std::move(parent);
                    break;
                }
                case OP_NEWTABLE:
                handle_OP_NEWTABLE:
                    base[argA(i)] = Value(static_cast<Object*>(newTable(argBx(i))));
                    break;
                case OP_NEWARRAY:
                handle_OP_NEWARRAY : {
                    ArrayObject* a = newArray();
                    a->items.reserve(argB(i));
                    base[argA(i)] = Value(static_cast<Object*>(a));
                    break;
                }
                case OP_APPEND:
                handle_OP_APPEND:
                    // Compiled code appends only to its own new array; a loaded bytecode file may not.
                    if (base[argA(i)].type != Type::Array) raise("append to a non-array");
                    static_cast<ArrayObject*>(base[argA(i)].o)->items.push_back(base[argB(i)]);
                    break;
                case OP_GET:
                handle_OP_GET:
                    keyOperand = &base[argC(i)];
                    goto getWithKey;
                case OP_GETK:
                handle_OP_GETK:
                    keyOperand = &K[argC(i)];
                getWithKey : {
                    const Value& obj = base[argB(i)];
                    const Value& key = *keyOperand;
                    if (obj.type == Type::Table) {
                        if (Value* v = static_cast<TableObject*>(obj.o)->find(key); v && v->type != Type::WeakRef) {
                            base[argA(i)] = *v;
                            break;
                        }
                    } else if (obj.type == Type::Array && key.type == Type::Integer) {
                        auto* a = static_cast<ArrayObject*>(obj.o);
                        if (static_cast<uint32_t>(key.i) < a->items.size() &&
                            a->items[static_cast<size_t>(key.i)].type != Type::WeakRef) {
                            base[argA(i)] = a->items[static_cast<size_t>(key.i)];
                            break;
                        }
                    } else if (obj.type == Type::Instance) {
                        Value* v = instanceSlot(obj, key, false);
                        if (v && v->type != Type::WeakRef) {
                            base[argA(i)] = *v;
                            break;
                        }
                        SQ_SAVE_PC();
                        // The default delegate's functions come before _get.
                        const Value* getter = v || isInstanceDelegateName(vm, key)
                                                  ? nullptr
                                                  : instanceMetamethod(th, obj, Metamethod::Get);
                        if (getter && enterMetamethod(th, *getter, obj, key, nullptr,
                                                      f->base + static_cast<int32_t>(argA(i)), kFrameGuarded))
                            goto reentry;
                    }
                    SQ_SAVE_PC();
                    Value out;
                    getOrRaise(th, obj, key, out);
                    base[argA(i)] = std::move(out);
                    break;
                }
                case OP_SET:
                handle_OP_SET:
                    keyOperand = &base[argB(i)];
                    goto setWithKey;
                case OP_SETK:
                handle_OP_SETK:
                    keyOperand = &K[argB(i)];
                setWithKey : {
                    const Value& obj = base[argA(i)];
                    const Value& key = *keyOperand;
                    if (Value* v = fastSlot(obj, key)) {
                        *v = base[argC(i)];
                        break;
                    }
                    SQ_SAVE_PC();
                    if (obj.type == Type::Instance) {
                        // A member that is not a field cannot be assigned; only a missing one goes to _set.
                        const Value* setter = static_cast<InstanceObject*>(obj.o)->cls()->indexOf(key) >= 0
                                                  ? nullptr
                                                  : instanceMetamethod(th, obj, Metamethod::Set);
                        if (setter && enterMetamethod(th, *setter, obj, key, &base[argC(i)], -1, kFrameGuarded))
                            goto reentry;
                    }
                    Value o = obj, k = key;
                    setValue(th, o, k, base[argC(i)]);
                    break;
                }
                case OP_SETQ:
                handle_OP_SETQ:
                    keyOperand = &base[argB(i)];
                    goto setQuietlyWithKey;
                case OP_SETKQ:
                handle_OP_SETKQ:
                    keyOperand = &K[argB(i)];
                setQuietlyWithKey : {
                    const Value& obj = base[argA(i)];
                    const Value& key = *keyOperand;
                    if (Value* v = fastSlot(obj, key)) {
                        *v = base[argC(i)];
                        break;
                    }
                    SQ_SAVE_PC();
                    Value o = obj, k = key;
                    try {
                        setValue(th, o, k, base[argC(i)]);
                    } catch (const ScriptError&) {
                        // The original ignores a failed store after an increment's or compound assignment's read.
                    }
                    break;
                }
                case OP_NEWSLOT:
                handle_OP_NEWSLOT : {
                    const Value& obj = base[argA(i)];
                    const Value& key = base[argB(i)];
                    // A plain table (no delegate, so no _newslot) takes the slot directly.
                    if (obj.type == Type::Table && static_cast<TableObject*>(obj.o)->delegate.isNull() &&
                        !key.isNull()) {
                        static_cast<TableObject*>(obj.o)->set(key, base[argC(i)]);
                        break;
                    }
                    SQ_SAVE_PC();
                    Value o = obj;
                    newSlot(th, o, base[argB(i)], base[argC(i)], false);
                    break;
                }
                case OP_DELETE:
                handle_OP_DELETE : {
                    const Value& obj = base[argB(i)];
                    if (obj.type == Type::Table && static_cast<TableObject*>(obj.o)->delegate.isNull()) {
                        Value old;
                        if (static_cast<TableObject*>(obj.o)->remove(base[argC(i)], &old)) {
                            base[argA(i)] = std::move(old);
                            break;
                        }
                    }
                    SQ_SAVE_PC();
                    Value r = deleteSlot(th, base[argB(i)], base[argC(i)]);
                    base[argA(i)] = std::move(r);
                    break;
                }
// Arithmetic: integers wrap, a float operand makes the result a float, anything else goes to the
// left operand's metamethod or to arith(). One handler per opcode, R[C] and K[C] forms alike.
#define SQ_ARITH(OPC, C_OPERAND, CH, MM, EXPR)                                                                      \
    case OPC:                                                                                                       \
        handle_##OPC : {                                                                                            \
            const Value& b = base[argB(i)];                                                                         \
            const Value& c = C_OPERAND;                                                                             \
            if (b.type == Type::Integer && c.type == Type::Integer) {                                               \
                uint32_t x = static_cast<uint32_t>(b.i), y = static_cast<uint32_t>(c.i);                            \
                base[argA(i)].setInt(static_cast<int32_t>(EXPR));                                                   \
            } else if (b.isNumber() && c.isNumber()) {                                                              \
                float x = b.toFloat(), y = c.toFloat();                                                             \
                base[argA(i)].setFloat(EXPR);                                                                       \
            } else if (SQ_SAVE_PC(), enterArithMetamethod(th, b, c, MM, f->base + static_cast<int32_t>(argA(i)))) { \
                goto reentry;                                                                                       \
            } else {                                                                                                \
                Value r = arith(th, CH, b, c);                                                                      \
                base[argA(i)] = std::move(r);                                                                       \
            }                                                                                                       \
            break;                                                                                                  \
        }
                    SQ_ARITH(OP_ADD, base[argC(i)], '+', Metamethod::Add, x + y)
                    SQ_ARITH(OP_ADDK, K[argC(i)], '+', Metamethod::Add, x + y)
                    SQ_ARITH(OP_SUB, base[argC(i)], '-', Metamethod::Sub, x - y)
                    SQ_ARITH(OP_SUBK, K[argC(i)], '-', Metamethod::Sub, x - y)
                    SQ_ARITH(OP_MUL, base[argC(i)], '*', Metamethod::Mul, x * y)
                    SQ_ARITH(OP_MULK, K[argC(i)], '*', Metamethod::Mul, x * y)
#undef SQ_ARITH
// Division and remainder: integer division by a positive integer inline, the rest (zero, negative
// divisors, floats for %, metamethods) through arith(), which knows the edge cases.
#define SQ_DIVMOD(OPC, C_OPERAND, IS_DIV)                                                                     \
    case OPC:                                                                                                 \
        handle_##OPC : {                                                                                      \
            const Value& b = base[argB(i)];                                                                   \
            const Value& c = C_OPERAND;                                                                       \
            if (b.type == Type::Integer && c.type == Type::Integer && c.i > 0) {                              \
                base[argA(i)].setInt(IS_DIV ? b.i / c.i : b.i % c.i);                                         \
                break;                                                                                        \
            }                                                                                                 \
            if (IS_DIV && b.isNumber() && c.isNumber() && (b.type == Type::Float || c.type == Type::Float)) { \
                base[argA(i)].setFloat(b.toFloat() / c.toFloat());                                            \
                break;                                                                                        \
            }                                                                                                 \
            SQ_SAVE_PC();                                                                                     \
            if (enterArithMetamethod(th, b, c, IS_DIV ? Metamethod::Div : Metamethod::Modulo,                 \
                                     f->base + static_cast<int32_t>(argA(i))))                                \
                goto reentry;                                                                                 \
            Value r = arith(th, IS_DIV ? '/' : '%', b, c);                                                    \
            base[argA(i)] = std::move(r);                                                                     \
            break;                                                                                            \
        }
                    SQ_DIVMOD(OP_DIV, base[argC(i)], true)
                    SQ_DIVMOD(OP_DIVK, K[argC(i)], true)
                    SQ_DIVMOD(OP_MOD, base[argC(i)], false)
                    SQ_DIVMOD(OP_MODK, K[argC(i)], false)
#undef SQ_DIVMOD
                case OP_ADDI:
                handle_OP_ADDI : {
                    const Value& b = base[argB(i)];
                    int32_t imm = static_cast<int8_t>(argC(i));
                    if (b.type == Type::Integer) {
                        base[argA(i)].setInt(
                            static_cast<int32_t>(static_cast<uint32_t>(b.i) + static_cast<uint32_t>(imm)));
                    } else if (b.type == Type::Float) {
                        base[argA(i)].setFloat(b.f + static_cast<float>(imm));
                    } else {
                        SQ_SAVE_PC();
                        Value r = arith(th, '+', b, Value(imm));
                        base[argA(i)] = std::move(r);
                    }
                    break;
                }
                case OP_SUBI:
                handle_OP_SUBI : {
                    const Value& b = base[argB(i)];
                    int32_t imm = static_cast<int8_t>(argC(i));
                    if (b.type == Type::Integer) {
                        base[argA(i)].setInt(
                            static_cast<int32_t>(static_cast<uint32_t>(b.i) - static_cast<uint32_t>(imm)));
                    } else if (b.type == Type::Float) {
                        base[argA(i)].setFloat(b.f - static_cast<float>(imm));
                    } else {
                        SQ_SAVE_PC();
                        Value r = arith(th, '-', b, Value(imm));
                        base[argA(i)] = std::move(r);
                    }
                    break;
                }
// Bitwise operators: two integers (a shift takes the count's low five bits, >> keeps the sign);
// anything else is an error, raised in one place below. One handler per opcode, R[C] and K[C] forms
// alike.
#define SQ_BITWISE(OPC, C_OPERAND, EXPR)                                                       \
    case OPC:                                                                                  \
        handle_##OPC : {                                                                       \
            const Value& b = base[argB(i)];                                                    \
            const Value& c = C_OPERAND;                                                        \
            if (b.type != Type::Integer || c.type != Type::Integer) goto bitwiseOperandsError; \
            uint32_t x = static_cast<uint32_t>(b.i), y = static_cast<uint32_t>(c.i);           \
            base[argA(i)].setInt(static_cast<int32_t>(EXPR));                                  \
            break;                                                                             \
        }
                    SQ_BITWISE(OP_BITAND, base[argC(i)], x & y)
                    SQ_BITWISE(OP_BITANDK, K[argC(i)], x & y)
                    SQ_BITWISE(OP_BITOR, base[argC(i)], x | y)
                    SQ_BITWISE(OP_BITORK, K[argC(i)], x | y)
                    SQ_BITWISE(OP_BITXOR, base[argC(i)], x ^ y)
                    SQ_BITWISE(OP_BITXORK, K[argC(i)], x ^ y)
                    SQ_BITWISE(OP_SHL, base[argC(i)], x << (y & 31))
                    SQ_BITWISE(OP_SHLK, K[argC(i)], x << (y & 31))
                    SQ_BITWISE(OP_SHR, base[argC(i)], static_cast<int32_t>(x) >> (y & 31))
                    SQ_BITWISE(OP_SHRK, K[argC(i)], static_cast<int32_t>(x) >> (y & 31))
                    SQ_BITWISE(OP_USHR, base[argC(i)], x >> (y & 31))
                    SQ_BITWISE(OP_USHRK, K[argC(i)], x >> (y & 31))
                bitwiseOperandsError:
                    SQ_SAVE_PC();
                    raiseBitwiseError(base[argB(i)], opOf(i) >= OP_BITANDK ? K[argC(i)] : base[argC(i)]);
#undef SQ_BITWISE
                case OP_UNM:
                handle_OP_UNM : {
                    SQ_SAVE_PC();
                    Value r = negate(th, base[argB(i)]);
                    base[argA(i)] = std::move(r);
                    break;
                }
                case OP_NOT:
                handle_OP_NOT:
                    base[argA(i)] = Value::boolean(!truthy(base[argB(i)]));
                    break;
                case OP_BITNOT:
                handle_OP_BITNOT : {
                    const Value& b = base[argB(i)];
                    if (b.type != Type::Integer)
                        raise(std::string("attempt to perform a bitwise op on a ") + typeName(b.type));
                    base[argA(i)] = Value(~b.i);
                    break;
                }
                case OP_EQ:
                handle_OP_EQ:
                    base[argA(i)].setBool(sameIntegerOrEquals(base[argB(i)], base[argC(i)]));
                    break;
                case OP_NE:
                handle_OP_NE:
                    base[argA(i)].setBool(!sameIntegerOrEquals(base[argB(i)], base[argC(i)]));
                    break;
// Ordering comparisons: two integers inline, anything else through compare() (which gives -1, 0, 1, or
// another value for operands with no order).
#define SQ_COMPARE(OPC, HOLDS)                                      \
    case OPC:                                                       \
        handle_##OPC : {                                            \
            const Value& b = base[argB(i)];                         \
            const Value& c = base[argC(i)];                         \
            int32_t r;                                              \
            if (b.type == Type::Integer && c.type == Type::Integer) \
                r = b.i < c.i ? -1 : b.i > c.i ? 1 : 0;             \
            else                                                    \
                r = (SQ_SAVE_PC(), compare(th, b, c));              \
            base[argA(i)].setBool(HOLDS);                           \
            break;                                                  \
        }
                    SQ_COMPARE(OP_LT, r == -1)
                    SQ_COMPARE(OP_LE, r == -1 || r == 0)
                    SQ_COMPARE(OP_GT, r == 1)
                    SQ_COMPARE(OP_GE, r == 1 || r == 0)
#undef SQ_COMPARE
                case OP_JCMPI:
                handle_OP_JCMPI:
                    if (base[argA(i)].type == Type::Integer) {
                        int32_t imm = static_cast<int8_t>(argB(i));
                        if (integerComparisonSkips(argC(i), base[argA(i)].i, imm))
                            ++pc;
                        else
                            pc = takeJump(vm, pc);
                        break;
                    }
                    jumpImmediate.setInt(static_cast<int8_t>(argB(i)));
                    keyOperand = &jumpImmediate;
                    goto compareAndJump;
                case OP_JCMP:
                handle_OP_JCMP:
                    if (base[argA(i)].type == Type::Integer && base[argB(i)].type == Type::Integer) {
                        if (integerComparisonSkips(argC(i), base[argA(i)].i, base[argB(i)].i))
                            ++pc;
                        else
                            pc = takeJump(vm, pc);
                        break;
                    }
                    keyOperand = &base[argB(i)];
                compareAndJump : {
                    const Value& a = base[argA(i)];
                    const Value& b = *keyOperand;
                    bool holds;
                    uint32_t kind = argC(i) & 7;
                    if (kind >= kCmpEq) {
                        holds = equals(a, b) == (kind == kCmpEq);
                    } else if (a.isNumber() && b.isNumber()) {
                        holds = compareFloats(kind, a.toFloat(), b.toFloat());
                    } else {
                        SQ_SAVE_PC();
                        int32_t r = compare(th, a, b);
                        switch (kind) {
                            case kCmpLt:
                                holds = r == -1;
                                break;
                            case kCmpLe:
                                holds = r == -1 || r == 0;
                                break;
                            case kCmpGt:
                                holds = r == 1;
                                break;
                            default:
                                holds = r == 1 || r == 0;
                                break;
                        }
                    }
                    if (holds != ((argC(i) & kCmpInvert) != 0))
                        ++pc;
                    else
                        pc = takeJump(vm, pc);
                    break;
                }
                case OP_JMP:
                handle_OP_JMP:
                    if (argSBx(i) < 0) countStep(vm);
                    pc += argSBx(i);
                    break;
                case OP_JMPF:
                handle_OP_JMPF:
                    if (!truthy(base[argA(i)])) pc += argSBx(i);
                    break;
                case OP_JMPT:
                handle_OP_JMPT:
                    if (truthy(base[argA(i)])) {
                        // Only do-while loops jump backwards here.
                        if (argSBx(i) < 0) countStep(vm);
                        pc += argSBx(i);
                    }
                    break;
                case OP_TAILCALL:
                handle_OP_TAILCALL : {
                    SQ_SAVE_PC();
                    if (argC(i) >> 1) base[argA(i)] = base[(argC(i) >> 1) - 1];
                    const Value& fn = base[argA(i)];
                    if (fn.type == Type::Closure && !static_cast<ClosureObject*>(fn.o)->proto->generator &&
                        (f->flags & ~kFrameSlowReturn) == 0 && !f->generator && !vm.debugHookArmed) {
                        // A call like any other for the step limit, which alone ends endless tail recursion.
                        countStep(vm);
                        int32_t dst = f->base - 1;
                        int32_t src = f->base + static_cast<int32_t>(argA(i));
                        if (argC(i) & 1) th.stack[src + 1] = base[0];
                        int32_t n = static_cast<int32_t>(argB(i));
                        for (int32_t k = 0; k <= n; ++k) th.stack[dst + k] = std::move(th.stack[src + k]);
                        int32_t oldTop = f->top;
                        if (f->varargCount) th.varargs.resize(static_cast<size_t>(f->varargBase));
                        if (th.traps.size() > f->trapBase) th.traps.shrink(f->trapBase);
                        th.frames.pop_back();
                        clearRange(th, dst + n + 1, oldTop);
                        if (!pushPlainFrame(th, static_cast<ClosureObject*>(th.stack[dst].o), dst, n))
                            prepareCall(th, dst, n, 0);
                        goto reentry;
                    }
                    [[fallthrough]];
                }
                case OP_CALL:
                handle_OP_CALL : {
                    SQ_SAVE_PC();
                    int32_t fnIndex = f->base + static_cast<int32_t>(argA(i));
                    if (argC(i) & 1) base[argA(i) + 1] = base[0];
                    // A function named by C stays in its local: the fast path below never copies it.
                    const Value* fn = &base[argC(i) >> 1 ? (argC(i) >> 1) - 1 : argA(i)];
                    if (vm.callsWatched) [[unlikely]] {
                        countStep(vm);
                        // prepareCall() raises the hook's call event.
                    } else if (fn->type == Type::Closure) {
                        if (Frame* callee = pushPlainFrame(th, static_cast<ClosureObject*>(fn->o), fnIndex,
                                                           static_cast<int32_t>(argB(i)))) {
                            // Runs the callee at once from what is known here, without reading its frame back.
                            f = callee;
                            proto = callee->closure->proto;
                            pc = proto->code.data();
                            base += argA(i) + 1;
                            K = proto->constants.data();
                            th.top = callee->top;
                            // Its first instruction is dispatched here: a jump back to the loop's head
                            // makes the compiler give up every handler's own copy of the dispatch.
                            i = *pc++;
                            goto* handlers[opOf(i)];
                        }
                    }
                    if (argC(i) >> 1) th.stack[fnIndex] = *fn;  // the long ways find the function in its slot
                    fn = &th.stack[fnIndex];
                    if (fn->type == Type::NativeClosure) {
                        auto* nc = static_cast<NativeClosureObject*>(fn->o);
                        Value& self = th.stack[fnIndex + 1];
                        if (nc->fn == arrayAppend && argB(i) == 2 && self.type == Type::Array && nc->env.isNull()) {
                            // The most common native call, which cannot fail: the array is also its result.
                            static_cast<ArrayObject*>(self.o)->items.push_back(std::move(th.stack[fnIndex + 2]));
                            th.stack[fnIndex] = std::move(self);
                        } else if (nc->fn == arraySort && argB(i) == 2 && self.type == Type::Array &&
                                   nc->env.isNull() && startSort(th, fnIndex)) {
                            goto reentry;
                        } else {
                            callNative(th, nc, fnIndex, static_cast<int32_t>(argB(i)));
                        }
                    } else if (prepareCall(th, fnIndex, static_cast<int32_t>(argB(i)), 0))
                        goto reentry;
                    th.top = f->top;
                    if (th.suspendRequested) {
                        th.suspendSlot = fnIndex;
                        return;
                    }
                    break;
                }
                case OP_PREPCALL:
                handle_OP_PREPCALL:
                    keyOperand = &base[argC(i)];
                    goto prepareCallWithKey;
                case OP_PREPCALLK:
                handle_OP_PREPCALLK:
                    keyOperand = &K[argC(i)];
                prepareCallWithKey : {
                    const Value& obj = base[argB(i)];
                    const Value& key = *keyOperand;
                    Value* v = nullptr;
                    if (obj.type == Type::Table) {
                        v = static_cast<TableObject*>(obj.o)->find(key);
                    } else if (obj.type == Type::Instance) {
                        v = instanceSlot(obj, key, false);
                    } else if (obj.type == Type::Class) {
                        auto* cls = static_cast<ClassObject*>(obj.o);
                        if (int32_t idx = cls->indexOf(key); idx >= 0)
                            v = &cls->members[static_cast<size_t>(idx)].value;
                    } else if (obj.type != Type::UserData && obj.type != Type::Null && key.type == Type::String &&
                               vm.defaultDelegates[static_cast<int>(obj.type)].type == Type::Table) {
                        // A function of the type's default delegate (array.append, string.len, ...).
                        v = static_cast<TableObject*>(vm.defaultDelegates[static_cast<int>(obj.type)].o)
                                ->findString(asString(key));
                    }
                    // `this` first: the function may live in obj, which the compiler never puts in R[A] or
                    // R[A+1]. (Copying a value retains it before releasing what it replaces.)
                    const bool classCall = obj.type == Type::Class && base[0].type == Type::Instance;
                    if (v && v->type != Type::WeakRef) {
                        base[argA(i) + 1] = classCall ? base[0] : obj;
                        base[argA(i)] = *v;
                        break;
                    }
                    SQ_SAVE_PC();
                    Value holder = obj;
                    Value fn;
                    getOrRaise(th, holder, key, fn);
                    base[argA(i) + 1] = classCall ? base[0] : holder;
                    base[argA(i)] = std::move(fn);
                    break;
                }
                case OP_RETURN:
                handle_OP_RETURN : {
                    uint8_t flags = f->flags;
                    if (flags == 0) {
                        // A plain call's return: the result replaces the callee in its slot, then the registers go.
                        // (Replacing the callee may free it and its code: nothing of either is read after.)
                        Value* const top = base + proto->maxRegs;  // a script frame's top
                        if (argB(i))
                            base[-1].moveFrom(base[argA(i)]);  // a register, never the callee's slot
                        else
                            base[-1].setNull();
                        base[0].setNull();  // `this`, nearly always an object
                        dropFrameRegisters(base + 1, top);
                        th.frames.pop_back();
                        if (f <= stopFrame) return;
                        --f;  // the caller's frame lies just below
                        goto enterFrame;
                    }
                    if (flags & kFrameSort) {
                        // A compare function's answer: the sort goes on, calling it again in this same frame,
                        // or ends. (An error here unwinds the frame, which ends the sort.)
                        Value answer;
                        if (argB(i)) answer = std::move(base[argA(i)]);
                        dropReferences(base, th.stack + f->top);
                        if (th.traps.size() > f->trapBase) th.traps.shrink(f->trapBase);
                        HeapSorter& sorter = th.sorts.back().sorter;
                        sorter.resume(compareAnswer(answer));
                        if (!sorter.done()) {
                            base[0] = vm.rootTable;
                            base[1] = sorter.first();
                            base[2] = sorter.second();
                            pc = proto->code.data();
                            break;
                        }
                        th.stack[f->base - 1].setNull();
                        th.frames.pop_back();
                        endSort(th);
                        goto reentry;
                    }
                    if ((flags & kFrameHooked) && vm.debugHookArmed) [[unlikely]] {
                        SQ_SAVE_PC();
                        callDebugHook(th, 'r');
                    }
                    // The frame's registers are dropped next, so the result is moved out of them.
                    Value result;
                    if (flags & kFrameReturnThis)
                        result = std::move(base[0]);
                    else if (argB(i))
                        result = std::move(base[argA(i)]);
                    GeneratorObject* gen = f->generator;
                    if (gen) gen->state = GeneratorObject::Dead;
                    int32_t fnIndex = f->base - 1;
                    int32_t resultSlot = f->resultSlot;
                    if (f->varargCount == 0 && th.traps.size() == f->trapBase) {
                        dropReferences(base, th.stack + f->top);
                        th.frames.pop_back();
                    } else {
                        popFrame(th);
                    }
                    if (flags & kFrameInline) {
                        th.stack[fnIndex].setNull();
                        if (gen)
                            finishResume(th, std::move(result), false);
                        else if (resultSlot >= 0)
                            th.stack[resultSlot] = std::move(result);
                    } else {
                        th.stack[fnIndex] = std::move(result);
                    }
                    if (th.frames.size() <= stopDepth) return;
                    goto reentry;
                }
                case OP_CLOSURE:
                handle_OP_CLOSURE : {
                    auto* p = static_cast<FuncProto*>(proto->protos[argBx(i)].o);
                    ClosureObject* c = newClosure(p);
                    Value cv(static_cast<Object*>(c));
                    uint32_t r = argA(i) + 1;
                    c->defaults.reserve(p->nDefaults);
                    for (uint32_t k = 0; k < p->nDefaults; ++k) c->defaults.push_back(base[r++]);
                    c->outers.reserve(p->nOuters);
                    for (uint32_t k = 0; k < p->nOuters; ++k) c->outers.push_back(base[r++]);
                    base[argA(i)] = std::move(cv);
                    break;
                }
                case OP_YIELD:
                handle_OP_YIELD : {
                    GeneratorObject* gen = f->generator;
                    if (!gen) raise("yield outside a generator");
                    Value result;
                    if (argB(i)) result = base[argA(i)];
                    // The saved registers were left null by the resume (or by the generator's creation).
                    gen->registers.resize(proto->maxRegs);
                    moveToUnreferenced(gen->registers.data(), base, proto->maxRegs);
                    if (f->varargCount) {
                        gen->varargs.assign(th.varargs.begin() + f->varargBase, th.varargs.end());
                    }
                    gen->pc = static_cast<uint32_t>(pc - proto->code.data());
                    gen->traps.clear();
                    for (size_t t = f->trapBase; t < th.traps.size(); ++t)
                        gen->traps.push_back({static_cast<uint32_t>(th.traps[t].target - proto->code.data()),
                                              th.traps[t].errorSlot - f->base, th.traps[t].top - f->base});
                    gen->state = GeneratorObject::Suspended;
                    // The registers were moved out, so only the frame itself goes.
                    int32_t fnIndex = f->base - 1;
                    if (f->varargCount) th.varargs.resize(static_cast<size_t>(f->varargBase));
                    if (th.traps.size() > f->trapBase) th.traps.shrink(f->trapBase);
                    th.frames.pop_back();
                    th.stack[fnIndex].setNull();
                    finishResume(th, std::move(result), true);
                    goto reentry;
                }
                case OP_RESUME:
                handle_OP_RESUME : {
                    SQ_SAVE_PC();
                    const Value& g = base[argB(i)];
                    if (g.type != Type::Generator)
                        raise(std::string("trying to resume a '") + typeName(g.type) +
                              "',only genenerator can be resumed");
                    enterGenerator(th, static_cast<GeneratorObject*>(g.o));
                    goto reentry;
                }
                case OP_FOREACH:
                handle_OP_FOREACH:
                    if (base[argA(i)].type == Type::Array) {
                        if (arrayStep(static_cast<ArrayObject*>(base[argA(i)].o), base[argA(i) + 1], base[argB(i)],
                                      base[argC(i)]))
                            pc = loopBack(vm, pc);
                        else
                            ++pc;
                        break;
                    }
                    SQ_SAVE_PC();
                    if (base[argA(i)].type == Type::Generator) {
                        auto* g = static_cast<GeneratorObject*>(base[argA(i)].o);
                        if (g->state == GeneratorObject::Dead) {  // the loop ends
                            ++pc;
                            break;
                        }
                        enterGenerator(th, g);
                        goto reentry;
                    }
                    pc = foreachStep(th, base, i) ? loopBack(vm, pc) : pc + 1;
                    break;
                case OP_TYPEOF:
                handle_OP_TYPEOF : {
                    SQ_SAVE_PC();
                    Value r = typeOf(th, base[argB(i)]);
                    base[argA(i)] = std::move(r);
                    break;
                }
                case OP_INSTANCEOF:
                handle_OP_INSTANCEOF : {
                    const Value& b = base[argB(i)];
                    const Value& c = base[argC(i)];
                    if (c.type != Type::Class || b.type != Type::Instance)
                        raise(std::string("cannot apply instanceof between a ") + typeName(c.type) + " and a " +
                              typeName(b.type));
                    base[argA(i)] = Value::boolean(instanceOf(b, c));
                    break;
                }
                case OP_IN:
                handle_OP_IN:
                    if (base[argC(i)].type == Type::Table &&
                        static_cast<TableObject*>(base[argC(i)].o)->delegate.isNull()) {
                        const bool found = static_cast<TableObject*>(base[argC(i)].o)->find(base[argB(i)]) != nullptr;
                        base[argA(i)].setBool(found);
                        // `if (k in t)`: the JMPF testing the result is done here.
                        if (const uint32_t n = *pc; opOf(n) == OP_JMPF && argA(n) == argA(i)) {
                            ++pc;
                            if (!found) pc += argSBx(n);
                        }
                        break;
                    }
                    SQ_SAVE_PC();
                    base[argA(i)].setBool(hasKey(th, base[argC(i)], base[argB(i)]));
                    break;
                case OP_CLONE:
                handle_OP_CLONE : {
                    SQ_SAVE_PC();
                    Value r = cloneValue(th, base[argB(i)]);
                    base[argA(i)] = std::move(r);
                    break;
                }
                case OP_DELEGATE:
                handle_OP_DELEGATE : {
                    SQ_SAVE_PC();
                    Value obj = base[argC(i)];
                    setDelegate(th, obj, base[argB(i)]);
                    base[argA(i)] = std::move(obj);
                    break;
                }
                case OP_CLASS:
                handle_OP_CLASS : {
                    SQ_SAVE_PC();
                    const Value* b = argB(i) == kNoReg ? nullptr : &base[argB(i)];
                    const Value* a = argC(i) == kNoReg ? nullptr : &base[argC(i)];
                    ClassObject* c = makeClass(th, b, a);
                    base[argA(i)] = Value(static_cast<Object*>(c));
                    break;
                }
                case OP_MEMBER:
                handle_OP_MEMBER : {
                    SQ_SAVE_PC();
                    Value cls = base[argA(i)];
                    // As for OP_APPEND: only a loaded bytecode file can name something else here.
                    if (cls.type != Type::Class) raise("member of a non-class");
                    uint32_t k = argB(i);
                    Value mm =
                        static_cast<ClassObject*>(cls.o)->metamethods[static_cast<size_t>(Metamethod::NewMember)];
                    if (!mm.isNull()) {
                        Value args[5] = {cls, base[k], base[k + 1], base[k + 2], Value::boolean(argC(i) != 0)};
                        callValue(th, mm, args, 5, false);
                        break;
                    }
                    defineClassMember(th, static_cast<ClassObject*>(cls.o), base[k], base[k + 1], argC(i) != 0,
                                      base[k + 2]);
                    break;
                }
                case OP_THROW:
                handle_OP_THROW:
                    raise(base[argA(i)]);
                case OP_PUSHTRAP:
                handle_OP_PUSHTRAP:
                    th.traps.push_back({static_cast<uint32_t>(th.frames.size()), pc + argSBx(i),
                                        f->base + static_cast<int32_t>(argA(i)), f->top});
                    f->flags |= kFrameSlowReturn;
                    break;
                case OP_POPTRAP:
                handle_OP_POPTRAP:
                    th.traps.pop_back();
                    break;
                case OP_VARGC:
                handle_OP_VARGC:
                    base[argA(i)] = Value(f->varargCount);
                    break;
                case OP_VARGV:
                handle_OP_VARGV : {
                    if (!proto->varargs) raise("the function doesn't have var args");
                    const Value& idx = base[argB(i)];
                    if (!idx.isNumber()) raise("indexing 'vargv' with " + std::string(typeName(idx.type)));
                    int32_t k = idx.toInt();
                    if (k < 0 || k >= f->varargCount) raise("vargv index out of range");
                    base[argA(i)] = th.varargs[static_cast<size_t>(f->varargBase + k)];
                    break;
                }
                case OP_LINE:
                handle_OP_LINE:
                    if (vm.debugHookArmed) {
                        SQ_SAVE_PC();
                        callDebugHook(th, 'l');
                    }
                    break;
                default:
                    // The compiler emits only the opcodes above; telling the optimiser so drops a range check.
                    __builtin_unreachable();
            }
        }
    } catch (...) {
        // The error's report and the trap that catches it read the frame's pc (unless the frame is gone).
        if (static_cast<size_t>(f - &th.frames[0]) < th.frames.size()) SQ_SAVE_PC();
        throw;
    }
#undef SQ_SAVE_PC
}

}  // namespace

void execute(Thread& th, uint32_t stopDepth, bool raiseError) {
    Vm& vm = *th.vm;
    size_t trapEntry = th.traps.size();
    for (;;) {
        Value error;
        try {
            run(th, stopDepth);
            return;
        } catch (ScriptError& e) {
            error = std::move(e.value);
        } catch (const std::bad_alloc&) {
            error = makeString("out of memory");
        } catch (const std::length_error&) {
            error = makeString("out of memory");
        }
        // An inline metamethod frame above the innermost trap turns the error into its caller's; a
        // generator's frame there ends (the generator dies), so the error is its resumer's, which reports
        // and traps see without the generator's frame. (Frames from the trap's depth up run above the
        // trap's frame; the caller of an inline frame runs in this loop too, so the lowest candidate sits
        // above stopDepth.)
        auto lowestCandidate = [&] {
            return std::max<size_t>(stopDepth + 1, th.traps.size() > trapEntry ? th.traps.back().frameDepth : 0);
        };
        for (size_t k = th.frames.size(); k > lowestCandidate();) {
            --k;
            if (th.frames[k].generator || (th.frames[k].flags & kFrameSort)) {
                unwindTo(th, k);
            } else if (th.frames[k].flags & kFrameGuarded) {
                unwindTo(th, k);
                error = failedOperationError(th, th.frames.back());
            }
        }
        if (th.traps.size() > trapEntry) {
            Trap t = th.traps.back();
            th.traps.pop_back();
            unwindTo(th, t.frameDepth);
            th.stack[t.errorSlot] = std::move(error);
            th.frames.back().pc = t.target;
            th.top = t.top;
            vm.errorReported = false;
            continue;
        }
        if (raiseError && !vm.errorReported) {
            vm.errorReported = true;
            reportError(th, error);
        }
        unwindTo(th, stopDepth);
        throw ScriptError{std::move(error)};
    }
}

}  // namespace squirrel
