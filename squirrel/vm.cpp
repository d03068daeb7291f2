// The virtual machine's shared state, and the standard error report: the message, the call stack
// with one line per frame, and the locals of every script frame.

#include "squirrel/vm.h"

#include <algorithm>

namespace squirrel {

namespace {

// The fewest value slots the main thread gets; the constructor takes the larger of this and the
// requested size, so a request of 1000 still gives 262144 slots.
constexpr int32_t kThreadStackSize = 1 << 18;

// Indexed by the Metamethod enumerators' order when the constructor fills metaNames, so the two
// lists must keep the same order and count.
const char* kMetaNames[] = {"_add",  "_sub",    "_mul",     "_div",      "_modulo",    "_unm",
                            "_get",  "_set",    "_newslot", "_delslot",  "_typeof",    "_cmp",
                            "_call", "_cloned", "_nexti",   "_tostring", "_inherited", "_newmember"};

// A local's value as the LOCALS report prints it: scalars by value, strings in quotes, every
// object type by an upper-case name.
std::string localText(const Value& v) {
    switch (v.type) {
        case Type::Null:
            return "NULL";
        case Type::Integer:
            return std::to_string(v.i);
        case Type::Float:
            return formatFloatLong(v.f);
        case Type::Bool:
            return v.b ? "true" : "false";
        case Type::String:
            return "\"" + std::string(asString(v)->chars()) + "\"";  // as C text: up to a zero byte
        case Type::Table:
            return "TABLE";
        case Type::Array:
            return "ARRAY";
        case Type::Closure:
            return "CLOSURE";
        case Type::NativeClosure:
            return "NATIVECLOSURE";
        case Type::Class:
            return "CLASS";
        case Type::Instance:
            return "INSTANCE";
        case Type::Generator:
            return "GENERATOR";
        case Type::UserData:
            return "USERDATA";
        case Type::Thread:
            return "THREAD";
        case Type::WeakRef:
            return "WEAKREF";
        default:
            return "?";
    }
}

}  // namespace

int32_t FuncProto::lineAt(uint32_t pc) const {
    if (lines.empty()) return 0;
    auto after =
        std::upper_bound(lines.begin(), lines.end(), pc, [](uint32_t at, const LineInfo& l) { return at < l.pc; });
    return after == lines.begin() ? lines.front().line : std::prev(after)->line;
}

Vm::Vm(int32_t initialStackSize) {
    // Registered before anything is made, so the tables below already count as roots if making a
    // later object collects.
    registerVm(this);
    rootTable = Value(static_cast<Object*>(newTable()));
    constTable = Value(static_cast<Object*>(newTable()));
    registry = Value(static_cast<Object*>(newTable()));
    // The metamethod and constructor names exist before the delegates and the base library are
    // registered, and `current` is set to the main thread first.
    for (int k = 0; k < static_cast<int>(Metamethod::Count); ++k) metaNames[k] = makeString(kMetaNames[k]);
    constructorName = makeString("constructor");
    Thread* t = newThread(this, std::max(initialStackSize, kThreadStackSize));
    mainThread = Value(static_cast<Object*>(t));
    current = t;
    registerDefaultDelegates(*this);
    registerBaseLibrary(*this);
}

Vm::~Vm() {
    // Drop the roots, then let the collector free whatever cycles remain.
    rootTable.setNull();
    constTable.setNull();
    registry.setNull();
    errorHandler.setNull();
    debugHook.setNull();
    lastErrorValue.setNull();
    for (Value& d : defaultDelegates) d.setNull();
    current = nullptr;
    mainThread.setNull();
    // Unregistered before collecting, so this machine's roots no longer keep anything alive and
    // the leftover cycles can be freed.
    unregisterVm(this);
    collectGarbage(*this);
}

void describeFrame(const Frame& frame, std::string& name, std::string& source, int32_t& line) {
    if (frame.native) {
        name = std::string(asString(frame.native->name)->view());
        source = "NATIVE";
        line = -1;
        return;
    }
    FuncProto* p = frame.closure->proto;
    name = p->name.type == Type::String ? std::string(asString(p->name)->view()) : "unknown";
    source = p->sourceName.type == Type::String ? std::string(asString(p->sourceName)->view()) : "unknown";
    // `pc` points past the running instruction, so the line is looked up one step back: an offset
    // of 5 reports the line of instruction 4, and an offset of 0 uses 0.
    uint32_t pc = static_cast<uint32_t>(frame.pc - p->code.data());
    line = p->lineAt(pc ? pc - 1 : 0);
}

void visibleLocals(const Thread& th, const Frame& frame, std::vector<std::pair<Value, Value>>& out) {
    if (!frame.closure) return;
    FuncProto* p = frame.closure->proto;
    uint32_t pc = static_cast<uint32_t>(frame.pc - p->code.data());
    uint32_t current = pc ? pc - 1 : 0;
    // Walks the declarations backwards to give innermost first; a local counts while the running
    // instruction lies in [startPc, endPc).
    for (size_t k = p->locals.size(); k-- > 0;) {
        const LocalInfo& l = p->locals[k];
        if (l.startPc <= current && current < l.endPc) out.emplace_back(l.name, th.stack[frame.base + l.reg]);
    }
}

// The call stack and every frame's locals, innermost first, printed a line at a time as the
// standard handlers print them: a host that ends each print with a line break (a log) gets the
// report in the same pieces.
void printCallStack(Thread& th) {
    th.vm->print("\nCALLSTACK\n");
    // Skip the frame of the handler itself when it runs as a native.
    size_t top = th.frames.size();
    // The standard handler called as a native has its own frame on top; it is left out of both
    // listings.
    if (top && th.frames.back().native && th.frames.back().native->fn == standardErrorHandler) --top;
    for (size_t k = top; k-- > 0;) {
        std::string name, source;
        int32_t line;
        describeFrame(th.frames[k], name, source, line);
        th.vm->print("*FUNCTION [" + name + "()] " + source + " line [" + std::to_string(line) + "]\n");
    }
    th.vm->print("\nLOCALS\n");
    for (size_t k = top; k-- > 0;) {
        std::vector<std::pair<Value, Value>> locals;
        visibleLocals(th, th.frames[k], locals);
        for (auto& [name, value] : locals)
            th.vm->print("[" + std::string(asString(name)->view()) + "] " + localText(value) + "\n");
    }
}

Value standardErrorHandler(Thread& th, Value* args, int32_t nargs) {
    // args[1] is the error (args[0] is `this`); with no error argument the report shows "unknown".
    printErrorReport(th, nargs > 1 ? args[1] : Value());
    return Value();
}

void printErrorReport(Thread& th, const Value& error) {
    // Only a string error is shown by its text, read up to a zero byte; every other value prints
    // as "unknown".
    std::string text = error.type == Type::String ? std::string(asString(error)->chars()) : "unknown";
    th.vm->print("\nAN ERROR HAS OCCURED [" + text + "]\n");
    printCallStack(th);
}

void reportCompileError(Vm& vm, std::string_view source, int32_t line, int32_t column, std::string_view message) {
    if (vm.compilerErrorHandler) vm.compilerErrorHandler(vm, source, line, column, message);
}

void reportError(Thread& th, const Value& error) {
    Vm& vm = *th.vm;
    if (vm.errorHandler.isNull()) return;
    // The standard handler is run directly rather than called, so no native frame is pushed for it
    // before the report is printed.
    if (vm.errorHandler.type == Type::NativeClosure &&
        static_cast<NativeClosureObject*>(vm.errorHandler.o)->fn == standardErrorHandler) {
        printErrorReport(th, error);
        return;
    }
    // Any other handler gets the root table as `this` and the error as its one argument.
    Value args[2] = {vm.rootTable, error};
    try {
        callValue(th, vm.errorHandler, args, 2, false);
    } catch (const ScriptError&) {
        // An error inside the handler is not reported again.
    }
}

}  // namespace squirrel
