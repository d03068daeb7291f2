#pragma once
// The state one virtual machine shares between its threads (root, const and registry tables,
// default delegates, the print function and error handler), and the operations the interpreter
// loop, the base library and the embedding interface all use.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "squirrel/objects.h"
#include "squirrel/squirrel.h"
#include "squirrel/thread.h"

namespace squirrel {

// A script error travelling through the interpreter (never leaves the library).
struct ScriptError {
    Value value;
};

enum class Metamethod : uint8_t {
    Add,
    Sub,
    Mul,
    Div,
    Modulo,
    Unm,
    Get,
    Set,
    NewSlot,
    DelSlot,
    Typeof,
    Cmp,
    Call,
    Cloned,
    Nexti,
    Tostring,
    Inherited,
    NewMember,
    Count
};

// Receives a compile error raised by the compiler (source name, line, column, message).
using CompilerErrorHandler = void (*)(struct Vm& vm, std::string_view source, int32_t line, int32_t column,
                                      std::string_view message);

struct Vm {
    Value rootTable;
    Value constTable;
    Value registry;
    Value errorHandler;  // runtime errors; none until the host or a script installs one
    CompilerErrorHandler compilerErrorHandler = nullptr;
    Value debugHook;              // see debug_hook.h
    bool debugHookArmed = false;  // the interpreter raises hook events: a hook is set and not running
    bool debugHookRunning = false;
    // A step budget or an armed hook: OP_CALL leaves its fast path (one test for both).
    bool callsWatched = false;
    bool debugInfo = false;  // enabledebuginfo(): the compiler marks every new source line with OP_LINE
    Value defaultDelegates[static_cast<int>(Type::FuncProto) + 1];
    Value metaNames[static_cast<int>(Metamethod::Count)];
    Value mainThread;
    Thread* current = nullptr;
    std::function<void(std::string_view)> printFn;
    std::string lastError;
    Value constructorName;
    Value lastErrorValue;
    bool errorReported = false;        // the handler already saw the error now travelling
    const char* cStackBase = nullptr;  // the C++ stack where the embedder called in (for nesting limits)
    int64_t stepBudget = -1;           // backward jumps and calls left before "step limit exceeded"; -1: no limit
    FileOpener fileOpener;             // the embedder's; none: std::fopen

    // The main thread gets at least `initialStackSize` value slots.
    explicit Vm(int32_t initialStackSize);
    ~Vm();
    Thread& main() { return *static_cast<Thread*>(mainThread.o); }
    void limitSteps(int64_t budget) {
        stepBudget = budget;
        watchCalls();
    }
    void watchCalls() { callsWatched = debugHookArmed || stepBudget >= 0; }
    // Every file the libraries open is opened here.
    std::FILE* openFile(std::string_view path, const char* mode) {
        return fileOpener ? fileOpener(path, mode) : std::fopen(std::string(path).c_str(), mode);
    }
    void print(std::string_view text) {
        if (printFn) printFn(text);
    }
};

// --- values and objects ---
Value makeString(std::string_view text);
TableObject* newTable(uint32_t capacity = 0);
ArrayObject* newArray(uint32_t size = 0);
ClassObject* newClass();
ClosureObject* newClosure(FuncProto* proto);
Thread* newThread(Vm* vm, int32_t stackSize);
NativeClosureObject* newNative(NativeFn fn, const char* name, int32_t paramsCheck, const char* typeMask);
InstanceObject* newInstance(ClassObject* cls);
WeakRefObject* weakRefOf(Object* target);
GeneratorObject* newGenerator();
void trackCollectable(Object* o);
int32_t collectGarbage(Vm& vm);
void registerVm(Vm* vm);  // its roots count for every collection
void unregisterVm(Vm* vm);

// --- errors ---
[[noreturn]] void raise(const Value& error);
[[noreturn]] void raise(std::string_view message);
[[noreturn]] void raiseIndexMissing(Thread& thread, const Value& key);
[[noreturn]] void raiseParamType(int32_t index, Type got, uint32_t mask);
[[noreturn]] void raiseArithError(char op, const Value& a, const Value& b);
// A bitwise operator's operands that are not both integers (there are no bitwise metamethods).
[[noreturn]] void raiseBitwiseError(const Value& a, const Value& b);

// --- conversions and text ---
std::string formatFloat(float f);        // like %g
std::string formatFloatLong(float f);    // like %.14g
std::string scalarText(const Value& v);  // integers, floats, bools, strings as text; others by type name
// A value as error messages show it: numbers (floats with 14 digits), a string's text up to a zero byte,
// anything else (bools too) by its type name.
std::string valueInMessage(const Value& v);
Value toStringValue(Thread& thread, const Value& v);  // `tostring()` and concatenation, calls _tostring
std::string pointerText(const Value& v);              // "(table : 0x...)"
inline bool truthy(const Value& v) {
    switch (v.type) {
        case Type::Null:
            return false;
        case Type::Integer:
            return v.i != 0;
        case Type::Float:
            return v.f != 0.0f;
        case Type::Bool:
            return v.b;
        default:
            return true;
    }
}

// --- operations ---
bool getValue(Thread& thread, const Value& obj, const Value& key, Value& out, bool useDelegates = true);
void getOrRaise(Thread& thread, const Value& obj, const Value& key, Value& out);
// What `obj.parent` reads: a table's delegate or a class's base (null when none); other types have none.
Value parentOf(const Value& obj);
void setValue(Thread& thread, const Value& obj, const Value& key, const Value& val);
void newSlot(Thread& thread, const Value& obj, const Value& key, const Value& val, bool isStatic);
Value deleteSlot(Thread& thread, const Value& obj, const Value& key);
bool rawGet(const Value& obj, const Value& key, Value& out);
bool hasKey(Thread& thread, const Value& obj, const Value& key);
Value arith(Thread& thread, char op, const Value& a, const Value& b);
int32_t compare(Thread& thread, const Value& a, const Value& b);
bool equals(const Value& a, const Value& b);
Value negate(Thread& thread, const Value& a);
Value typeOf(Thread& thread, const Value& v);
Value cloneValue(Thread& thread, const Value& v);
bool instanceOf(const Value& inst, const Value& cls);
bool findMetamethod(Thread& thread, const Value& obj, Metamethod mm, Value& out);
// The metamethod `mm` of an instance's class, or nullptr when the class has none.
const Value* instanceMetamethod(Thread& thread, const Value& inst, Metamethod mm);
void setDelegate(Thread& thread, const Value& obj, const Value& delegate);
// A new class (refcount 0: the caller takes the first reference) with the members, metamethods and
// record type of `baseClass` when given, and `attributes`; a base's _inherited runs.
ClassObject* makeClass(Thread& thread, const Value* baseClass, const Value* attributes);
void defineClassMember(Thread& thread, ClassObject* cls, const Value& key, const Value& val, bool isStatic,
                       const Value& attributes);
// The standard runtime error handler: prints the error report (message, call stack, locals)
// through the print function.
Value standardErrorHandler(Thread& thread, Value* args, int32_t nargs);
void printErrorReport(Thread& thread, const Value& error);
// Prints the call stack and the locals of every frame through the print function.
void printCallStack(Thread& thread);
// Hands a compile error to the compiler error handler, when there is one.
void reportCompileError(Vm& vm, std::string_view source, int32_t line, int32_t column, std::string_view message);
// The name, source and line of a frame, as call stacks show them.
void describeFrame(const Frame& frame, std::string& name, std::string& source, int32_t& line);
// The locals visible in a script frame, innermost declaration first.
void visibleLocals(const Thread& thread, const Frame& frame, std::vector<std::pair<Value, Value>>& out);

// --- calls ---
// Calls `fn` with args[0] as `this`; the arguments are copied onto the thread's stack.
Value callValue(Thread& thread, const Value& fn, const Value* args, int32_t nargs, bool raiseError = true);
// Runs the interpreter until the frame at depth `stopDepth` returns.
void execute(Thread& thread, uint32_t stopDepth, bool raiseError);
void reportError(Thread& thread, const Value& error);  // calls the error handler
Value callThread(Thread& caller, Thread& target, const Value* args, int32_t nargs);
Value wakeupThread(Thread& caller, Thread& target, const Value& value);

// --- the base library and default delegates ---
void registerBaseLibrary(Vm& vm);
void registerDefaultDelegates(Vm& vm);
// array.append() and push(), which OP_CALL recognises and does itself, without a native frame.
Value arrayAppend(Thread& thread, Value* args, int32_t nargs);
// array.sort(), which OP_CALL runs itself when the compare function is a plain script function.
Value arraySort(Thread& thread, Value* args, int32_t nargs);
// What a compare function's result says: its integer value, or the error for anything but a number.
int32_t compareAnswer(const Value& result);

}  // namespace squirrel
