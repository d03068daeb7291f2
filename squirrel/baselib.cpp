// The base library: the global functions and values every script sees in the root table.

#include <cstring>

#include "squirrel/compiler.h"
#include "squirrel/debug_hook.h"
#include "squirrel/native_registration.h"
#include "squirrel/vm.h"

namespace squirrel {

namespace {

// Sizes above this raise "out of memory" before anything is allocated; 1 << 26 is 67108864 items.
constexpr int32_t kMaxArrayLength = 1 << 26;

Vm& vmOf(Thread& th) {
    return *th.vm;
}

Value baseDummy(Thread&, Value*, int32_t) {
    return Value();
}

Value basePrint(Thread& th, Value* args, int32_t) {
    // args[0] is `this`; the value printed is the first real argument, turned into a string.
    Value s = toStringValue(th, args[1]);
    // Text is printed as a C string: it stops at the first NUL byte.
    std::string_view v = asString(s)->view();
    size_t nul = v.find('\0');
    vmOf(th).print(nul == std::string_view::npos ? v : v.substr(0, nul));
    return Value();
}

Value baseArray(Thread&, Value* args, int32_t nargs) {
    // The size is taken as an integer; a float argument goes through toInt.
    int32_t size = args[1].toInt();
    if (size < 0) raise("negative size");
    if (size > kMaxArrayLength) raise("out of memory");
    ArrayObject* a = newArray(static_cast<uint32_t>(size));
    Value result(static_cast<Object*>(a));
    // Items are filled with the second argument only when it is given.
    if (nargs > 2)
        for (Value& v : a->items) v = args[2];
    return result;
}

Value baseSetErrorHandler(Thread& th, Value* args, int32_t) {
    vmOf(th).errorHandler = args[1];
    return Value();
}

Value baseSetDebugHook(Thread& th, Value* args, int32_t) {
    setDebugHook(vmOf(th), args[1]);
    return Value();
}

Value baseEnableDebugInfo(Thread& th, Value* args, int32_t) {
    // Any non-null argument turns debug information on, so enabledebuginfo(false) enables it as
    // well.
    vmOf(th).debugInfo = !args[1].isNull();
    return Value();
}

Value baseGetRootTable(Thread& th, Value*, int32_t) {
    return vmOf(th).rootTable;
}

Value baseSetRootTable(Thread& th, Value* args, int32_t) {
    // The reference hands back null rather than the previous root table; scripts may rely on it.
    vmOf(th).rootTable = args[1];
    return Value();
}

Value baseGetConstTable(Thread& th, Value*, int32_t) {
    return vmOf(th).constTable;
}

Value baseSetConstTable(Thread& th, Value* args, int32_t) {
    // Only a table will do (the message is the original's, spelling included); like setroottable(), the
    // original answers null.
    if (args[1].type != Type::Table) raise("ivalid type");
    vmOf(th).constTable = args[1];
    return Value();
}

Value baseAssert(Thread&, Value* args, int32_t) {
    if (!truthy(args[1])) raise("assertion failed");
    return Value();
}

Value baseCompileString(Thread& th, Value* args, int32_t nargs) {
    std::string_view source = asString(args[1])->view();
    // A buffer compiled without a name is called "unnamedbuffer".
    std::string_view name = nargs > 2 ? asString(args[2])->view() : std::string_view("unnamedbuffer");
    Value proto;
    CompileError error;
    // A compile error is raised in the calling script with the compiler's message.
    if (!compileChunk(vmOf(th), source, name, proto, error)) raise(error.message);
    return Value(static_cast<Object*>(newClosure(static_cast<FuncProto*>(proto.o))));
}

Value baseCollectGarbage(Thread& th, Value*, int32_t) {
    return Value(collectGarbage(vmOf(th)));
}

Value baseType(Thread&, Value* args, int32_t) {
    return makeString(typeName(args[1].type));
}

Value baseGetStackInfos(Thread& th, Value* args, int32_t) {
    int32_t level = args[1].toInt();
    // Level 0 is the innermost frame; a level outside the call stack gives null instead of an
    // error.
    if (level < 0 || static_cast<size_t>(level) >= th.frames.size()) return Value();
    const Frame& frame = th.frames[th.frames.size() - 1 - static_cast<size_t>(level)];
    std::string name, source;
    int32_t line;
    describeFrame(frame, name, source, line);
    TableObject* t = newTable(4);
    Value result(static_cast<Object*>(t));
    t->set(makeString("func"), makeString(name));
    t->set(makeString("src"), makeString(source));
    t->set(makeString("line"), Value(line));
    TableObject* locals = newTable();
    Value localsValue(static_cast<Object*>(locals));
    std::vector<std::pair<Value, Value>> visible;
    // Only the locals visible in that frame go into the "locals" table, keyed by name.
    visibleLocals(th, frame, visible);
    for (auto& [k, v] : visible) locals->set(k, v);
    t->set(makeString("locals"), localsValue);
    return result;
}

Value baseNewThread(Thread& th, Value* args, int32_t) {
    // The thread gets a stack of 65536 and only stores its function; nothing runs until it is
    // called.
    Thread* t = newThread(th.vm, 1 << 16);
    Value result(static_cast<Object*>(t));
    t->function = args[1];
    return result;
}

Value baseSuspend(Thread& th, Value* args, int32_t nargs) {
    // suspendableDepth is set by whoever started the script, one above its native depth, so a
    // suspend reached through a further native call raises.
    if (th.nativeDepth > th.suspendableDepth) raise("cannot suspend through a native call");
    // Only the request is set here; the thread stops once this native returns, and `transfer` is
    // the value handed out.
    th.suspendRequested = true;
    // Without an argument the thread hands out what its caller sees as `this`.
    th.transfer = nargs > 1 ? args[1] : args[0];
    return Value();
}

}  // namespace

void registerBaseLibrary(Vm& vm) {
    // Argument counts include `this`: print's 2 means one real argument. A negative count, as for
    // array, allows further arguments, and the masks give the expected type of each.
    static const NativeDef defs[] = {
        {"print", basePrint, 2, nullptr},
        {"array", baseArray, -2, ".n"},
        {"seterrorhandler", baseSetErrorHandler, 2, nullptr},
        {"setdebughook", baseSetDebugHook, 2, ".c|o"},
        {"enabledebuginfo", baseEnableDebugInfo, 2, nullptr},
        {"getroottable", baseGetRootTable, 1, nullptr},
        {"setroottable", baseSetRootTable, 2, nullptr},
        {"getconsttable", baseGetConstTable, 1, nullptr},
        {"setconsttable", baseSetConstTable, 2, nullptr},
        {"assert", baseAssert, 2, nullptr},
        {"compilestring", baseCompileString, -2, ".ss"},
        {"collectgarbage", baseCollectGarbage, 1, nullptr},
        {"type", baseType, 2, nullptr},
        {"getstackinfos", baseGetStackInfos, 2, ".n"},
        {"newthread", baseNewThread, 2, ".c"},
        {"suspend", baseSuspend, -1, nullptr},
        {"dummy", baseDummy, 0, nullptr},
    };
    // Every function lives in the root table, so a script that swaps the root table with
    // setroottable no longer sees them there.
    addFunctions(vm.rootTable, defs);
    auto* root = static_cast<TableObject*>(vm.rootTable.o);
    root->set(makeString("_version_"), makeString("Squirrel 2.2.5 stable"));
    // The sizes match the interpreter's types: one-byte characters, 32-bit integers and 32-bit
    // floats.
    root->set(makeString("_charsize_"), Value(1));
    root->set(makeString("_intsize_"), Value(4));
    root->set(makeString("_floatsize_"), Value(4));
}

}  // namespace squirrel
