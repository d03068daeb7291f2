#pragma once
// The embedding interface of our Squirrel 2.2 implementation: one virtual machine with the base
// library, a print function, compiling and running source buffers, calling global functions,
// the last error as text, the cycle collector, and native functions and classes. A new machine
// reports no errors: the aux library (squirrel/libs/aux_library.h) installs the standard handlers.
// No exception leaves these calls; failures are reported by return value and lastError().

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace squirrel {

struct Vm;
struct Value;

// What each instance of a native class carries: a record of `size` bytes, zeroed and then made by
// `construct` (when set) as the instance is made, and ended by `destroy` (when set) before it is
// freed. The type's address is its identity: a record is found only through the type that made it,
// so one class's record is never taken for another's. A type outlives every machine its classes are
// registered in (make it a constant); `construct` may throw nothing but std::bad_alloc.
struct NativeRecordType {
    uint32_t size;
    void (*construct)(void* record);
    void (*destroy)(void* record);
};

// Arguments of a native function as the script passed them; index 0 is `this`.
class NativeCall {
public:
    NativeCall(Value* args, int32_t count);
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

class VirtualMachine {
public:
    // The stack holds at least `initialStackSize` values (it is reserved whole and committed as used).
    explicit VirtualMachine(int32_t initialStackSize = 1024);
    ~VirtualMachine();
    VirtualMachine(const VirtualMachine&) = delete;
    VirtualMachine& operator=(const VirtualMachine&) = delete;

    // Everything scripts print, and the error reports, go through this function.
    void setPrintFunction(std::function<void(std::string_view)> print);

    // Compiles `source` under `sourceName` and runs it with the root table as `this`. A compile
    // error goes to the compiler error handler, a runtime error to the runtime error handler.
    // Returns false on either, with lastError() set.
    bool runBuffer(std::string_view source, std::string_view sourceName);
    // Calls the global function `name` with the root table as `this` and no or one string argument.
    bool callGlobal(std::string_view name);
    bool callGlobal(std::string_view name, std::string_view argument);
    // True when the last run ended because the main script called suspend().
    bool suspended() const;
    const std::string& lastError() const;
    // Whether code compiled from now on carries line information, so that a debug hook set by
    // setdebughook() sees each new source line (as the script function enabledebuginfo() does).
    void enableDebugInfo(bool enable);
    // Runs the cycle collector; returns how many objects it freed.
    int32_t collectGarbage();
    // One guarded entry for code outside this interface (the libraries' file loading): a script
    // error `body` raises, or exhausted memory, makes it return false with lastError() set.
    bool runGuarded(const std::function<bool(Vm&)>& body);

    // Adds a native function to the root table.
    void registerFunction(const std::string& name, NativeFunction function, int32_t paramsCheck);
    // Adds a class to the root table whose instances each carry a record of `records`; its
    // constructor, if it needs one, is a method named "constructor".
    void registerClass(const std::string& name, const NativeRecordType& records,
                       const std::vector<NativeMethod>& methods);

    Vm& vm() { return *vm_; }

private:
    bool call(std::string_view name, const std::string_view* argument);
    std::unique_ptr<Vm> vm_;
    std::vector<std::unique_ptr<NativeFunction>> functions_;
};

}  // namespace squirrel
