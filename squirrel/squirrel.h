#pragma once
// The embedding interface of our Squirrel 2.2 implementation, and the engine's one way into it: a
// virtual machine with the base library; loading scripts and running them, source buffers, calls of
// global functions; a step limit; the file opener every file the libraries open goes through;
// globals the host sets; native functions and classes; the last error as text; the cycle collector.
// A new machine reports no errors: squirrel/libs/aux_library.h installs the standard handlers, and
// squirrel/libs/standard_libraries.h registers the io, blob, math and string libraries.
// No exception leaves these calls; failures are reported by return value and lastError().

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace squirrel {

struct Vm;
struct Value;

// What lastError() holds after a script threw something other than a string (`throw 42`).
inline constexpr std::string_view kUnknownError = "unknown error";

// A float as an integer, as the interpreter converts one: truncated toward zero, as the x86
// conversion does it, so NaN and values outside the 32-bit range give INT32_MIN.
inline int32_t floatToInteger(float v) {
    if (!(v >= -2147483648.0f && v < 2147483648.0f)) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// What each instance of a native class carries: a record of `size` bytes, zeroed and then made by
// `construct` (when set) as the instance is made, and ended by `destroy` (when set) before it is
// freed. The type's address is its identity: a record is found only through the type that made it,
// so one class's record is never taken for another's. A type outlives every machine its classes are
// registered in (make it a constant); `construct` may throw nothing but std::bad_alloc.
struct NativeRecordType {
    uint32_t size;
    void (*construct)(void* record);
    void (*destroy)(void* record);
    // When set, a clone of an instance gets a copy of its record: `copy` is called on the clone's
    // newly made record with the original's. Without it the clone's record is a new one.
    void (*copy)(void* to, const void* from) = nullptr;
};

// Arguments of a native function as the script passed them; index 0 is `this`. The machine makes one
// for each call of a registered function.
class NativeCall {
public:
    NativeCall(const NativeCall&) = delete;
    NativeCall& operator=(const NativeCall&) = delete;
    ~NativeCall();
    int32_t count() const { return count_; }
    // Exact type checks: each returns false when the argument is missing or of another type.
    bool getInteger(int32_t index, int32_t& out) const;
    bool getFloat(int32_t index, float& out) const;
    bool getBool(int32_t index, bool& out) const;
    bool getString(int32_t index, std::string_view& out) const;
    bool isNull(int32_t index) const;
    // The record of argument `index` when it is an instance whose records are of `records` (of a class
    // registerClass() made with them, or a script class derived from one), else nullptr.
    void* nativeRecord(int32_t index, const NativeRecordType& records) const;
    // What the function returns (null unless one of these is called).
    void returnInteger(int32_t v);
    void returnFloat(float v);
    void returnBool(bool v);
    void returnString(std::string_view v);
    // Fails the call: the script sees a runtime error with this message.
    void fail(std::string_view message) { error_ = std::string(message); }

private:
    friend struct NativeCallAccess;
    NativeCall(Value* args, int32_t count);
    Value* args_;
    int32_t count_;
    std::unique_ptr<Value> result_;
    std::string error_;
};

using NativeFunction = std::function<void(NativeCall&)>;

struct NativeMethod {
    std::string name;
    NativeFunction function;
    int32_t paramsCheck;  // >0 exact argument count including `this`, <0 at least -n, 0 any
};

// Opens a file the interpreter's libraries need, with std::fopen's modes; nullptr when it cannot.
// It must not throw.
using FileOpener = std::function<std::FILE*(std::string_view path, const char* mode)>;

// A script loaded by VirtualMachine::loadScript() or loadScriptFile(): it keeps the script's top-level
// function alive, to be run any number of times, until the handle is reset or destroyed. It can be
// moved, not copied. It runs only in the machine that loaded it; when that machine is destroyed
// first, the handle becomes empty, and resetting or destroying it then does nothing.
class LoadedScript {
public:
    LoadedScript() = default;
    LoadedScript(LoadedScript&& other) noexcept;
    LoadedScript& operator=(LoadedScript&& other) noexcept;
    ~LoadedScript();
    // Whether the handle holds a script: not after a failed load, a move, reset(), or its machine's end.
    explicit operator bool() const;
    // Lets the script go now.
    void reset();

private:
    friend class VirtualMachine;
    std::weak_ptr<Vm> machine_;
    int32_t key_ = 0;  // where the machine keeps the script's function
};

class VirtualMachine {
public:
    // The stack holds at least `initialStackSize` values (it is reserved whole and committed as used).
    explicit VirtualMachine(int32_t initialStackSize = 1024);
    ~VirtualMachine();
    VirtualMachine(const VirtualMachine&) = delete;
    VirtualMachine& operator=(const VirtualMachine&) = delete;

    // Everything scripts print, and the error reports, go through this function.
    void setPrintFunction(std::function<void(std::string_view)> print);
    // Every file the libraries open (io's `file`, dofile, loadfile, writeclosuretofile) and
    // loadScriptFile() opens goes through `opener`, with the path as the script gave it; without one
    // (the default) std::fopen opens that path. A file the opener cannot open fails as a missing
    // file does.
    void setFileOpener(FileOpener opener);

    // Loads a script without running it. `bytes` are a file's contents: our bytecode format, or source
    // text (plain bytes, or UTF-8 or UCS-2 after a byte-order mark) compiled under `path`, the name
    // error reports and call stacks give it. A compile error goes to the compiler error handler. On
    // failure the handle is empty and lastError() says why.
    LoadedScript loadScript(std::string_view bytes, std::string_view path);
    // The same for the file at `path`, opened through the file opener; "cannot open the file" when it
    // cannot be opened or read.
    LoadedScript loadScriptFile(std::string_view path);
    // Runs a loaded script with the root table as `this`. A runtime error goes to the runtime error
    // handler. Returns false on that error, or when `script` is empty or was loaded by another
    // machine, with lastError() set.
    bool run(const LoadedScript& script);
    // Compiles `source` under `sourceName` and runs it with the root table as `this`. A compile
    // error goes to the compiler error handler, a runtime error to the runtime error handler.
    // Returns false on either, with lastError() set.
    bool runBuffer(std::string_view source, std::string_view sourceName);
    // Calls the global function `name` with the root table as `this` and no or one string argument.
    bool callGlobal(std::string_view name);
    bool callGlobal(std::string_view name, std::string_view argument);
    // True when the last run ended because the main script called suspend().
    bool suspended() const;
    // Why the last call failed: the error's text when a script raised a string, else kUnknownError,
    // or the compiler's or the loader's message.
    const std::string& lastError() const;

    // Sets the root table's slot `name` to an array of these strings.
    bool setGlobal(std::string_view name, const std::vector<std::string>& strings);
    // Lets scripts take `steps` more steps (backward jumps and calls) before "step limit exceeded" is
    // raised; -1 (the default) for no limit. A reached limit stays reached: a script that catches the
    // error fails again at its next loop or call, until the host sets a new limit.
    void limitSteps(int64_t steps);
    // Whether code compiled from now on carries line information, so that a debug hook set by
    // setdebughook() sees each new source line (as the script function enabledebuginfo() does).
    void enableDebugInfo(bool enable);
    // Runs the cycle collector; returns how many objects it freed.
    int32_t collectGarbage();

    // Adds a native function to the root table; false when memory ran out.
    bool registerFunction(const std::string& name, NativeFunction function, int32_t paramsCheck);
    // Adds a class to the root table whose instances each carry a record of `records`; its
    // constructor, if it needs one, is a method named "constructor". False when memory ran out.
    bool registerClass(const std::string& name, const NativeRecordType& records,
                       const std::vector<NativeMethod>& methods);

private:
    friend Vm& vmOf(VirtualMachine& machine);  // for the interpreter's own libraries
    bool call(std::string_view name, const std::string_view* argument);
    template <typename Load>
    LoadedScript keepLoaded(Load&& load);
    std::vector<std::unique_ptr<NativeFunction>> functions_;  // outlives the natives that call them
    std::shared_ptr<Vm> vm_;  // owned here alone; a LoadedScript watches it through a weak_ptr
    uint32_t lastScriptKey_ = 0;
};

}  // namespace squirrel
