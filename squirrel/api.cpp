// The embedding interface: wraps the VM behind calls that never throw.

#include "squirrel/compiler.h"
#include "squirrel/machine_access.h"
#include "squirrel/native_registration.h"
#include "squirrel/script_file.h"
#include "squirrel/squirrel.h"
#include "squirrel/vm.h"

namespace squirrel {

// Lets the trampoline build a NativeCall and read or set its private result and error.
struct NativeCallAccess {
    static NativeCall make(Value* args, int32_t count) { return NativeCall(args, count); }
    // A function that returns nothing gives the script null.
    static Value result(NativeCall& call) { return call.result_ ? *call.result_ : Value(); }
    static const std::string& error(NativeCall& call) { return call.error_; }
    static void setResult(NativeCall& call, Value v) { call.result_ = std::make_unique<Value>(std::move(v)); }
};

NativeCall::NativeCall(Value* args, int32_t count) : args_(args), count_(count) {}
NativeCall::~NativeCall() = default;

bool NativeCall::getInteger(int32_t index, int32_t& out) const {
    // An index past the arguments or an argument of another type gives false and leaves `out` as
    // it was.
    if (index >= count_ || args_[index].type != Type::Integer) return false;
    out = args_[index].i;
    return true;
}
bool NativeCall::getFloat(int32_t index, float& out) const {
    if (index >= count_ || args_[index].type != Type::Float) return false;
    out = args_[index].f;
    return true;
}
bool NativeCall::getBool(int32_t index, bool& out) const {
    if (index >= count_ || args_[index].type != Type::Bool) return false;
    out = args_[index].b;
    return true;
}
bool NativeCall::getString(int32_t index, std::string_view& out) const {
    if (index >= count_ || args_[index].type != Type::String) return false;
    out = asString(args_[index])->view();
    return true;
}
bool NativeCall::isNull(int32_t index) const {
    // An index past the arguments counts as null.
    return index >= count_ || args_[index].isNull();
}
void* NativeCall::nativeRecord(int32_t index, const NativeRecordType& records) const {
    return index < count_ ? recordOf<void>(args_[index], records) : nullptr;
}
// Each return replaces any earlier result, so the last one called is the one the script gets.
void NativeCall::returnInteger(int32_t v) {
    NativeCallAccess::setResult(*this, Value(v));
}
void NativeCall::returnFloat(float v) {
    NativeCallAccess::setResult(*this, Value(v));
}
void NativeCall::returnBool(bool v) {
    NativeCallAccess::setResult(*this, Value::boolean(v));
}
void NativeCall::returnString(std::string_view v) {
    NativeCallAccess::setResult(*this, makeString(v));
}

namespace {

// The native in the innermost frame carries the embedder's function as its user data. An error the
// function set is raised as a script error once it returns; otherwise its result, or null, goes
// back to the script.
Value trampoline(Thread& th, Value* args, int32_t nargs) {
    auto* fn = static_cast<NativeFunction*>(th.frames.back().native->userData);
    NativeCall call = NativeCallAccess::make(args, nargs);
    (*fn)(call);
    if (!NativeCallAccess::error(call).empty()) raise(NativeCallAccess::error(call));
    return NativeCallAccess::result(call);
}

// The native behind an embedder's function: the trampoline, calling the function that `kept` holds
// for the machine's life.
NativeDef trampolineFor(const std::string& name, NativeFunction function, int32_t paramsCheck,
                        std::vector<std::unique_ptr<NativeFunction>>& kept) {
    // Each function is held through its own unique_ptr, so the raw pointer in the NativeDef keeps
    // its target when `kept` grows.
    kept.push_back(std::make_unique<NativeFunction>(std::move(function)));
    return {name.c_str(), trampoline, paramsCheck, nullptr, kept.back().get()};
}

std::string errorText(const Value& error) {
    // A thrown value that is not a string becomes kUnknownError.
    return error.type == Type::String ? std::string(asString(error)->view()) : std::string(kUnknownError);
}

// Runs `body` (which returns false after setting lastError itself) and turns a script error or
// exhausted memory into lastError, so that nothing escapes the interface.
template <typename Body>
bool guarded(Vm& vm, Body&& body) {
    // Only the outermost guarded call records the address of a local as the C stack base; a nested
    // call, from a native calling back into the interface, keeps the outer base. ResetBase clears
    // it on every way out of the outermost call.
    vm.errorReported = false;
    char here;
    bool outermost = vm.cStackBase == nullptr;
    if (outermost) vm.cStackBase = &here;
    struct ResetBase {
        Vm& vm;
        bool outermost;
        ~ResetBase() {
            if (outermost) vm.cStackBase = nullptr;
        }
    } reset{vm, outermost};
    try {
        return body();
    } catch (ScriptError& e) {
        vm.lastError = errorText(e.value);
    } catch (const std::bad_alloc&) {
        vm.lastError = "out of memory";
    }
    // The error has already been turned into lastError here, so the flag is cleared for the next
    // call.
    vm.errorReported = false;
    return false;
}

// Runs a script's top-level function with the root table as `this`; the script may suspend() it.
void runTopLevel(Vm& vm, const Value& closure) {
    Value self = vm.rootTable;
    Thread& th = vm.main();
    // Setting the suspendable depth one above the current native depth lets suspend() work in the
    // script's own code, but baseSuspend raises once a further native call sits in between.
    th.suspendableDepth = th.nativeDepth + 1;
    callValue(th, closure, &self, 1, true);
}

// Loaded scripts are kept in the registry under integer keys (the registry's own keys are strings),
// so the collector sees them as reachable.
TableObject& registryOf(Vm& vm) {
    return *static_cast<TableObject*>(vm.registry.o);
}

}  // namespace

Vm& vmOf(VirtualMachine& machine) {
    return *machine.vm_;
}

// Moving a weak_ptr empties the source, so the moved-from script's destructor removes nothing from
// the registry.
LoadedScript::LoadedScript(LoadedScript&& other) noexcept : machine_(std::move(other.machine_)), key_(other.key_) {}

LoadedScript& LoadedScript::operator=(LoadedScript&& other) noexcept {
    if (this != &other) {
        // The script this object held is removed from its registry before the other one is taken
        // over.
        reset();
        machine_ = std::move(other.machine_);
        key_ = other.key_;
    }
    return *this;
}

LoadedScript::~LoadedScript() {
    reset();
}

LoadedScript::operator bool() const {
    // True while the machine lives, whatever has happened to the registry entry.
    return !machine_.expired();
}

void LoadedScript::reset() {
    // Dropping the registry entry leaves the closure to the collector; once the machine is gone
    // there is nothing to remove.
    if (std::shared_ptr<Vm> vm = machine_.lock()) registryOf(*vm).remove(Value(key_));
    machine_.reset();
}

VirtualMachine::VirtualMachine(int32_t initialStackSize) : vm_(std::make_shared<Vm>(initialStackSize)) {}
VirtualMachine::~VirtualMachine() = default;

void VirtualMachine::setPrintFunction(std::function<void(std::string_view)> print) {
    vm_->printFn = std::move(print);
}

void VirtualMachine::setFileOpener(FileOpener opener) {
    vm_->fileOpener = std::move(opener);
}

const std::string& VirtualMachine::lastError() const {
    return vm_->lastError;
}

bool VirtualMachine::suspended() const {
    return vm_->main().suspendRequested;
}

void VirtualMachine::enableDebugInfo(bool enable) {
    vm_->debugInfo = enable;
}

void VirtualMachine::limitSteps(int64_t steps) {
    vm_->limitSteps(steps);
}

int32_t VirtualMachine::collectGarbage() {
    return squirrel::collectGarbage(*vm_);
}

// `load` fills in a script's top-level function, or returns false with lastError set.
template <typename Load>
LoadedScript VirtualMachine::keepLoaded(Load&& load) {
    LoadedScript script;
    Vm& vm = *vm_;
    guarded(vm, [&] {
        Value closure;
        if (!load(closure)) return false;
        // Keys start at 1 and grow with each script loaded into this machine.
        const int32_t key = static_cast<int32_t>(++lastScriptKey_);
        registryOf(vm).set(Value(key), closure);
        // The script is filled in only after the closure is stored, so a failed load returns an
        // empty script, false as a bool.
        script.machine_ = vm_;
        script.key_ = key;
        return true;
    });
    return script;
}

LoadedScript VirtualMachine::loadScript(std::string_view bytes, std::string_view path) {
    return keepLoaded(
        [&](Value& closure) { return squirrel::loadScript(*vm_, bytes, path, true, closure, vm_->lastError); });
}

LoadedScript VirtualMachine::loadScriptFile(std::string_view path) {
    return keepLoaded(
        [&](Value& closure) { return squirrel::loadScriptFile(*vm_, path, true, closure, vm_->lastError); });
}

bool VirtualMachine::run(const LoadedScript& script) {
    Vm& vm = *vm_;
    return guarded(vm, [&] {
        Value closure;
        // A script from another machine, an empty one, or one that was reset fails here: lock()
        // then yields a different or null pointer, or the key is no longer in the registry.
        if (script.machine_.lock() != vm_ || !rawGet(vm.registry, Value(script.key_), closure)) {
            vm.lastError = "the script is not loaded in this machine";
            return false;
        }
        runTopLevel(vm, closure);
        return true;
    });
}

bool VirtualMachine::runBuffer(std::string_view source, std::string_view sourceName) {
    Vm& vm = *vm_;
    return guarded(vm, [&] {
        Value proto;
        CompileError error;
        if (!compileChunk(vm, source, sourceName, proto, error)) {
            // A compile error is reported through the machine's reporting and its message is also
            // kept as lastError.
            reportCompileError(vm, sourceName, error.line, error.column, error.message);
            vm.lastError = error.message;
            return false;
        }
        runTopLevel(vm, Value(static_cast<Object*>(newClosure(static_cast<FuncProto*>(proto.o)))));
        return true;
    });
}

bool VirtualMachine::call(std::string_view name, const std::string_view* argument) {
    Vm& vm = *vm_;
    return guarded(vm, [&] {
        Value fn;
        // The name is looked up raw in the root table, so delegates are not searched.
        if (!rawGet(vm.rootTable, makeString(name), fn)) {
            vm.lastError = "the index '" + std::string(name) + "' does not exist";
            return false;
        }
        // The root table is passed as `this`; the argument, when given, follows it as a string.
        Value args[2] = {vm.rootTable, argument ? makeString(*argument) : Value()};
        callValue(vm.main(), fn, args, argument ? 2 : 1, true);
        return true;
    });
}

bool VirtualMachine::callGlobal(std::string_view name) {
    return call(name, nullptr);
}
bool VirtualMachine::callGlobal(std::string_view name, std::string_view argument) {
    return call(name, &argument);
}

bool VirtualMachine::setGlobal(std::string_view name, const std::vector<std::string>& strings) {
    Vm& vm = *vm_;
    return guarded(vm, [&] {
        ArrayObject* array = newArray();
        Value value(static_cast<Object*>(array));
        for (const std::string& s : strings) array->items.push_back(makeString(s));
        // The array replaces any global of that name.
        static_cast<TableObject*>(vm.rootTable.o)->set(makeString(name), value);
        return true;
    });
}

bool VirtualMachine::registerFunction(const std::string& name, NativeFunction function, int32_t paramsCheck) {
    return guarded(*vm_, [&] {
        // The function is kept in functions_ for the machine's life and registered in the root
        // table under `name`.
        const NativeDef def = trampolineFor(name, std::move(function), paramsCheck, functions_);
        addFunctions(vm_->rootTable, {&def, 1});
        return true;
    });
}

bool VirtualMachine::registerClass(const std::string& name, const NativeRecordType& records,
                                   const std::vector<NativeMethod>& methods) {
    return guarded(*vm_, [&] {
        std::vector<NativeDef> defs;
        for (const NativeMethod& m : methods)
            defs.push_back(trampolineFor(m.name, m.function, m.paramsCheck, functions_));
        addNativeClass(*vm_, name, &records, defs);
        return true;
    });
}

}  // namespace squirrel
