// Coroutines: resuming generators (as frames of the interpreter loop that called them) and running,
// suspending and waking up threads, each on its own stack.

#include "squirrel/calls.h"
#include "squirrel/debug_hook.h"

namespace squirrel {

void enterGenerator(Thread& th, GeneratorObject* gen) {
    if (gen->state == GeneratorObject::Dead) raise("resuming dead generator");
    if (gen->state == GeneratorObject::Running) raise("resuming active generator");
    // A running generator counts as a nested entry: the nesting limit applies to generators resuming
    // generators, and suspend() cannot stop the thread while one runs.
    checkNativeNesting(th);
    auto* cl = static_cast<ClosureObject*>(gen->closure.o);
    FuncProto* p = cl->proto;
    int32_t fnIndex = th.top;
    checkStack(th, fnIndex + 1 + p->maxRegs);
    th.stack[fnIndex] = Value(static_cast<Object*>(gen));
    Frame& f = th.frames.emplace_back();
    f.closure = cl;
    f.pc = p->code.data() + gen->pc;
    f.base = fnIndex + 1;
    f.top = f.base + p->maxRegs;
    f.flags = kFrameInline;
    f.generator = gen;
    f.trapBase = static_cast<uint32_t>(th.traps.size());
    // Registers above the running frame's hold no references, and the saved ones are moved back out.
    moveToUnreferenced(th.stack + f.base, gen->registers.data(), p->maxRegs);
    if (p->varargs) {
        f.varargBase = static_cast<int32_t>(th.varargs.size());
        f.varargCount = static_cast<int32_t>(gen->varargs.size());
        for (Value& v : gen->varargs) th.varargs.push_back(std::move(v));
        gen->varargs.clear();
    }
    th.top = f.top;
    for (const GeneratorObject::SavedTrap& t : gen->traps)
        th.traps.push_back({static_cast<uint32_t>(th.frames.size()), p->code.data() + t.targetPc, f.base + t.errorReg,
                            f.base + t.topReg});
    gen->traps.clear();
    gen->state = GeneratorObject::Running;
    ++th.nativeDepth;
    if (th.vm->debugHookArmed) {
        f.flags |= kFrameHooked;
        if (gen->pc == 0) callDebugHook(th, 'c');  // its first resume is the generator's call
    }
}

namespace {

Value finishThreadRun(Thread& target) {
    if (target.suspendRequested) {
        target.suspendRequested = false;
        target.status = Thread::Suspended;
        Value v = std::move(target.transfer);
        target.transfer.setNull();
        return v;
    }
    target.status = Thread::Idle;
    Value result = std::move(target.stack[0]);
    target.stack[0].setNull();
    target.top = 0;
    return result;
}

Value runThread(Thread& caller, Thread& target, bool start, int32_t nargs, bool raiseError) {
    checkNativeNesting(caller);
    Vm& vm = *caller.vm;
    Thread* previous = vm.current;
    Value keep(static_cast<Object*>(&target));
    vm.current = &target;
    target.status = Thread::Running;
    try {
        if (start) {
            target.suspendableDepth = target.nativeDepth;
            if (prepareCall(target, 0, nargs, 0)) execute(target, 0, raiseError);
        } else {
            execute(target, 0, raiseError);
        }
    } catch (...) {
        vm.current = previous;
        unwindTo(target, 0);
        clearRange(target, 0, target.highWater);
        target.top = 0;
        target.status = Thread::Idle;
        target.suspendRequested = false;
        throw;
    }
    vm.current = previous;
    return finishThreadRun(target);
}

}  // namespace

// As in the original: calling a thread that is not idle fails with a null error, and an error in the
// called thread reaches the caller unreported.
Value callThread(Thread& caller, Thread& target, const Value* args, int32_t nargs) {
    if (target.status != Thread::Idle) raise(Value());
    if (nargs + 2 >= target.stackSize) raise("stack overflow");
    target.stack[0] = target.function;
    for (int32_t k = 0; k < nargs; ++k) target.stack[1 + k] = args[k];
    target.top = 1 + nargs;
    if (target.top > target.highWater) target.highWater = target.top;
    return runThread(caller, target, true, nargs, false);
}

Value wakeupThread(Thread& caller, Thread& target, const Value& value) {
    if (target.status != Thread::Suspended) {
        raise(std::string("cannot wakeup a ") + (target.status == Thread::Idle ? "idle" : "running") + " thread");
    }
    target.stack[target.suspendSlot] = value;
    return runThread(caller, target, false, 0, true);
}
}  // namespace squirrel
