// Call frames: script, native and constructor calls, the `_call` metamethod, unwinding, and the
// stack limits.

#include "squirrel/calls.h"

#include "squirrel/debug_hook.h"

namespace squirrel {

// Drops the references in the frame's registers, removes the varargs it pushed and the traps it
// left, then restores top to the caller's top, or 0 when no frame remains.
void popFrame(Thread& th) {
    Frame& f = th.frames.back();
    clearRange(th, f.base, f.top);
    // The varargs vector is shared by all frames; cutting it back to varargBase removes only this
    // frame's values.
    if (f.varargCount) th.varargs.resize(static_cast<size_t>(f.varargBase));
    if (th.traps.size() > f.trapBase) th.traps.shrink(f.trapBase);
    th.frames.pop_back();
    th.top = th.frames.empty() ? 0 : th.frames.back().top;
}

// Pops every frame above `depth` after an error, ending the generator or sort each one belongs to
// before popFrame clears it.
void unwindTo(Thread& th, size_t depth) {
    while (th.frames.size() > depth) {
        Frame& f = th.frames.back();
        if (f.generator) {
            // A generator whose frame is unwound becomes Dead and cannot be resumed.
            f.generator->state = GeneratorObject::Dead;
            --th.nativeDepth;  // see enterGenerator
        }
        // An inline frame's function sits above its caller's registers: nothing else clears it.
        if (f.flags & kFrameInline) th.stack[f.base - 1].setNull();
        if (f.flags & kFrameSort) {  // the sort waiting for it ends too
            th.sorts.pop_back();
            --th.nativeDepth;
        }
        popFrame(th);
    }
}

void callNative(Thread& th, NativeClosureObject* nc, int32_t fnIndex, int32_t nargs) {
    int32_t base = fnIndex + 1;
    // paramsCheck > 0 demands that exact count, < 0 sets a minimum, and 0 accepts any count: with
    // -2, nargs 1 raises.
    if (nc->paramsCheck > 0 ? nargs != nc->paramsCheck : (nc->paramsCheck < 0 && nargs < -nc->paramsCheck))
        raise("wrong number of parameters");
    // Masks are checked only for arguments actually passed. A zero mask accepts any type, and
    // otherwise each bit stands for one Type number.
    size_t checks = std::min(nc->typeMasks.size(), static_cast<size_t>(nargs));
    for (size_t k = 0; k < checks; ++k) {
        uint32_t mask = nc->typeMasks[k];
        Type t = th.stack[base + static_cast<int32_t>(k)].type;
        if (mask && !(mask & (1u << static_cast<int>(t)))) raiseParamType(static_cast<int32_t>(k), t, mask);
    }
    // A bound environment replaces `this` with the weak reference's target.
    if (!nc->env.isNull()) th.stack[base] = static_cast<WeakRefObject*>(nc->env.o)->get();
    checkStack(th, base + nargs);
    Frame& f = th.frames.emplace_back();
    f.native = nc;
    f.base = base;
    f.top = base + nargs;
    f.trapBase = static_cast<uint32_t>(th.traps.size());
    th.top = f.top;
    // Pops the native frame and clears its arguments. Top never falls below fnIndex + 1, so the
    // function slot, which receives the result, stays under top.
    auto leave = [&] {
        th.frames.pop_back();
        clearRange(th, base, base + nargs);
        th.top = th.frames.empty() ? 0 : th.frames.back().top;
        if (th.top < fnIndex + 1) th.top = fnIndex + 1;
    };
    Value result;
    try {
        result = nc->fn(th, th.stack + base, nargs);
    } catch (...) {
        // An error leaves the native's frame first: the call stack its report shows ends at the caller.
        leave();
        throw;
    }
    leave();
    // Written after leave(), so clearing the arguments cannot touch the result.
    th.stack[fnIndex] = std::move(result);
}

namespace {

// Sets up a call of the script function `cl` whose arguments are at fnIndex + 1 ...
// Returns true when a frame was pushed (the caller must run it), false when the result is ready.
bool enterClosure(Thread& th, ClosureObject* cl, int32_t fnIndex, int32_t nargs, uint8_t flags) {
    FuncProto* p = cl->proto;
    int32_t base = fnIndex + 1;
    int32_t np = p->nParams;
    // Room for the larger of maxRegs and nargs, because extra arguments sit above the parameters
    // until they are moved.
    checkStack(th, base + std::max<int32_t>(p->maxRegs, nargs));
    int32_t extra = 0;
    if (nargs != np) {
        if (nargs < np) {
            // With nParams 4 and nDefaults 2, firstDefault is 2. A call with 2 arguments fills
            // slots 2 and 3 from defaults[0] and defaults[1], while a call with 1 argument raises.
            int32_t firstDefault = np - p->nDefaults;
            if (nargs < firstDefault) raise("wrong number of parameters");
            for (int32_t k = nargs; k < np; ++k)
                th.stack[base + k] = cl->defaults[static_cast<size_t>(k - firstDefault)];
        } else if (!p->varargs) {
            raise("wrong number of parameters");
        } else {
            extra = nargs - np;
        }
    }
    Frame f;
    f.closure = cl;
    f.pc = p->code.data();
    f.base = base;
    f.top = base + p->maxRegs;
    f.flags = flags;
    f.trapBase = static_cast<uint32_t>(th.traps.size());
    if (p->varargs) {
        f.varargBase = static_cast<int32_t>(th.varargs.size());
        f.varargCount = extra;
        if (extra) f.flags |= kFrameSlowReturn;
        // Extra arguments move off the register stack into th.varargs, and kFrameSlowReturn above
        // marks frames that pushed any.
        for (int32_t k = 0; k < extra; ++k) th.varargs.push_back(std::move(th.stack[base + np + k]));
    }
    if (!cl->env.isNull()) th.stack[base] = static_cast<WeakRefObject*>(cl->env.o)->get();
    // A generator function runs nothing on call: its registers and varargs move into a new
    // GeneratorObject, no frame is pushed, and the generator becomes the result.
    if (p->generator) {
        GeneratorObject* gen = newGenerator();
        Value genValue(static_cast<Object*>(gen));
        gen->closure = Value(static_cast<Object*>(cl));
        gen->registers.resize(p->maxRegs);
        for (int32_t k = 0; k < p->maxRegs; ++k) gen->registers[static_cast<size_t>(k)] = std::move(th.stack[base + k]);
        if (p->varargs) {
            gen->varargs.assign(std::make_move_iterator(th.varargs.begin() + f.varargBase),
                                std::make_move_iterator(th.varargs.end()));
            th.varargs.resize(static_cast<size_t>(f.varargBase));
        }
        // Clears over the wider of the two ranges, since arguments may have reached past maxRegs.
        clearRange(th, base, base + std::max<int32_t>(p->maxRegs, nargs));
        th.stack[fnIndex] = std::move(genValue);
        return false;
    }
    th.frames.push_back(f);
    th.top = f.top;
    if (th.vm->debugHookArmed) [[unlikely]] {
        th.frames.back().flags |= kFrameHooked;
        callDebugHook(th, 'c');
    }
    return true;
}

// _call(original_this, params...) with the called object as `this`. As in the original, an error inside
// it is dropped and the call fails as the call of an object without _call.
Value callMetaCall(Thread& th, const Value& mm, int32_t fnIndex, int32_t nargs) {
    std::vector<Value> args(static_cast<size_t>(nargs) + 1);
    args[0] = th.stack[fnIndex];
    for (int32_t k = 0; k < nargs; ++k) args[static_cast<size_t>(k) + 1] = th.stack[fnIndex + 1 + k];
    try {
        return callValue(th, mm, args.data(), nargs + 1, false);
    } catch (const ScriptError&) {
        // Any script error inside `_call` is replaced by this message, which names the called
        // object's type.
        raise(std::string("attempt to call '") + typeName(args[0].type) + "'");
    }
}

}  // namespace

bool prepareCall(Thread& th, int32_t fnIndex, int32_t nargs, uint8_t flags) {
    Value& slot = th.stack[fnIndex];
    switch (slot.type) {
        case Type::Closure:
            return enterClosure(th, static_cast<ClosureObject*>(slot.o), fnIndex, nargs, flags);
        case Type::NativeClosure:
            callNative(th, static_cast<NativeClosureObject*>(slot.o), fnIndex, nargs);
            return false;
        case Type::Class: {
            auto* cls = static_cast<ClassObject*>(slot.o);
            Value inst(static_cast<Object*>(newInstance(cls)));
            Value ctor = cls->constructor;
            if (ctor.type == Type::Closure) {
                th.stack[fnIndex + 1] = std::move(inst);
                slot = std::move(ctor);
                auto* cl = static_cast<ClosureObject*>(slot.o);
                // The instance takes the `this` slot and the constructor takes the function slot.
                // The fast frame is used unless the hook is armed or the constructor is not plain,
                // and either way the frame is flagged kFrameReturnThis.
                if (th.vm->debugHookArmed || !pushPlainFrame(th, cl, fnIndex, nargs))
                    return enterClosure(th, cl, fnIndex, nargs, flags | kFrameReturnThis);
                th.frames.back().flags = flags | kFrameReturnThis;
                th.top = th.frames.back().top;
                return true;
            }
            // With a native constructor or none at all, its result and the arguments are dropped
            // and the call's result is the instance.
            th.stack[fnIndex + 1] = inst;
            if (ctor.type == Type::NativeClosure) {
                slot = ctor;
                callNative(th, static_cast<NativeClosureObject*>(ctor.o), fnIndex, nargs);
            }
            clearRange(th, fnIndex + 1, fnIndex + 1 + nargs);
            th.stack[fnIndex] = inst;
            return false;
        }
        case Type::Table:
        case Type::Instance:
        case Type::UserData: {
            Value mm;
            if (findMetamethod(th, slot, Metamethod::Call, mm)) {
                Value r = callMetaCall(th, mm, fnIndex, nargs);
                clearRange(th, fnIndex + 1, fnIndex + 1 + nargs);
                th.stack[fnIndex] = std::move(r);
                return false;
            }
            break;
        }
        default:
            break;
    }
    // Reached by any type without a call path, including objects without `_call`.
    raise(std::string("attempt to call '") + typeName(slot.type) + "'");
}

Value callValue(Thread& th, const Value& fn, const Value* args, int32_t nargs, bool raiseError) {
    checkNativeNesting(th);
    // The callee and its arguments go at the current top, above every live frame.
    int32_t fnIndex = th.top;
    checkStack(th, fnIndex + nargs + 1);
    th.stack[fnIndex] = fn;
    for (int32_t k = 0; k < nargs; ++k) th.stack[fnIndex + 1 + k] = args[k];
    size_t depth = th.frames.size();
    int32_t savedTop = th.top;
    th.top = fnIndex + 1 + nargs;
    ++th.nativeDepth;
    try {
        // execute() is given the current frame count, so it runs only the frames this call pushes.
        if (prepareCall(th, fnIndex, nargs, 0)) execute(th, static_cast<uint32_t>(depth), raiseError);
    } catch (...) {
        // On any error, every frame this call pushed is unwound, its slots are cleared and top is
        // restored before rethrowing.
        --th.nativeDepth;
        unwindTo(th, depth);
        clearRange(th, fnIndex, fnIndex + 1 + nargs);
        th.top = savedTop;
        throw;
    }
    --th.nativeDepth;
    // A suspended thread keeps its frames and slots, and the caller gets null.
    if (th.suspendRequested) return Value();  // the thread stopped inside; its frames stay
    Value result = std::move(th.stack[fnIndex]);
    clearRange(th, fnIndex, fnIndex + 1 + nargs);
    th.top = savedTop;
    return result;
}

Value callWithTwo(Thread& th, const Value& fn, const Value& self, const Value& a, const Value& b) {
    const int32_t fnIndex = th.top;
    const size_t depth = th.frames.size();
    if (fn.type != Type::Closure || th.vm->debugHookArmed ||
        !pushPlainFrame(th, static_cast<ClosureObject*>(fn.o), fnIndex, 3)) {
        const Value args[3] = {self, a, b};
        return callValue(th, fn, args, 3, false);
    }
    // The slots above the running frame hold no references.
    copyToUnreferenced(th.stack[fnIndex], fn);
    copyToUnreferenced(th.stack[fnIndex + 1], self);
    copyToUnreferenced(th.stack[fnIndex + 2], a);
    copyToUnreferenced(th.stack[fnIndex + 3], b);
    ++th.nativeDepth;
    try {
        // Checked inside the try, after the frame is pushed, so a "stack overflow" here unwinds
        // that frame.
        checkNativeNesting(th);
        execute(th, static_cast<uint32_t>(depth), false);
    } catch (...) {
        --th.nativeDepth;
        unwindTo(th, depth);
        // popFrame already cleared the callee's registers, leaving only the function slot to
        // clear.
        th.stack[fnIndex].setNull();
        th.top = fnIndex;
        throw;
    }
    --th.nativeDepth;
    Value result = std::move(th.stack[fnIndex]);
    // The returning frame cleared its registers, so only top needs restoring.
    th.top = fnIndex;
    return result;
}

}  // namespace squirrel
