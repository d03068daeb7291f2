// The debug hook: installing it, and calling it without raising events from inside it.

#include "squirrel/debug_hook.h"

namespace squirrel {

namespace {

void arm(Vm& vm, bool armed) {
    vm.debugHookArmed = armed;
    vm.watchCalls();
}

}  // namespace

void setDebugHook(Vm& vm, const Value& hook) {
    vm.debugHook = hook;
    arm(vm, !hook.isNull() && !vm.debugHookRunning);
}

void callDebugHook(Thread& th, char event) {
    Vm& vm = *th.vm;
    const Frame& frame = th.frames.back();
    const FuncProto* p = frame.closure->proto;
    auto at = static_cast<uint32_t>(frame.pc - p->code.data());
    int32_t line = p->lineAt(at ? at - 1 : 0);
    th.top = frame.top;
    Value hook = vm.debugHook;  // alive even when the hook replaces itself
    Value args[5] = {vm.rootTable, Value(static_cast<int32_t>(event)), p->sourceName, Value(line), p->name};
    // Disarmed until the hook returns or fails; then armed again when a hook is (still) set.
    struct Running {
        Vm& vm;
        explicit Running(Vm& v) : vm(v) {
            vm.debugHookRunning = true;
            arm(vm, false);
        }
        ~Running() {
            vm.debugHookRunning = false;
            arm(vm, !vm.debugHook.isNull());
        }
    } running(vm);
    callValue(th, hook, args, 5, false);
}

}  // namespace squirrel
