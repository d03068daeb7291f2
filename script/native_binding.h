#pragma once
// The engine's binding layer over the embedding interface: a host lists C++ functions and classes
// once, and scripts call them with these rules:
// - every argument's type is checked exactly before the function runs: an int32_t parameter takes
//   only an integer (not 1.0), a float only a float (not 1), a bool only true or false, a
//   std::string_view only a string, which ends at its first zero byte as the games' C strings did;
//   a wrong or missing argument raises "Incorrect function argument" and nothing runs; arguments
//   beyond the parameters are ignored;
// - the result (int32_t, float, bool, std::string) is handed to the script; a void function gives
//   null;
// - a class's instances each own a Record, value-initialised when the instance is made and
//   destroyed with it; its members are read and written like plain fields (member_access.h gives
//   the conversions of a write, which never raises); a clone of an instance owns a copy of its
//   Record; a method called on anything but an instance of its class raises "Invalid Instance Type".
// Functions and methods are plain functions or lambdas (which may carry the host they act on).

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "script/member_access.h"
#include "squirrel/squirrel.h"

namespace script {

inline constexpr std::string_view kIncorrectArgument = "Incorrect function argument";
inline constexpr std::string_view kInvalidInstance = "Invalid Instance Type";

// Reads argument `index` when it has exactly the parameter's type.
inline bool readArgument(const squirrel::NativeCall& call, int32_t index, int32_t& out) {
    return call.getInteger(index, out);
}
inline bool readArgument(const squirrel::NativeCall& call, int32_t index, float& out) {
    return call.getFloat(index, out);
}
inline bool readArgument(const squirrel::NativeCall& call, int32_t index, bool& out) {
    return call.getBool(index, out);
}
inline bool readArgument(const squirrel::NativeCall& call, int32_t index, std::string_view& out) {
    if (!call.getString(index, out)) return false;
    out = out.substr(0, out.find('\0'));
    return true;
}

inline void returnResult(squirrel::NativeCall& call, int32_t v) {
    call.returnInteger(v);
}
inline void returnResult(squirrel::NativeCall& call, float v) {
    call.returnFloat(v);
}
inline void returnResult(squirrel::NativeCall& call, bool v) {
    call.returnBool(v);
}
inline void returnResult(squirrel::NativeCall& call, const std::string& v) {
    call.returnString(v);
}

namespace detail {

// The result and parameter types of a plain function or a lambda.
template <typename F>
struct Signature : Signature<decltype(&F::operator())> {};
template <typename R, typename... Args>
struct Signature<R (*)(Args...)> {
    template <template <typename, typename...> typename Use>
    using Apply = Use<R, Args...>;
};
template <typename C, typename R, typename... Args>
struct Signature<R (C::*)(Args...) const> : Signature<R (*)(Args...)> {};

// Reads the arguments from `first` on into a tuple, then calls `body` with them; on a wrong or
// missing argument fails the call without calling it.
template <typename R, typename... Args, typename Body>
void callWithArguments(squirrel::NativeCall& call, int32_t first, Body&& body) {
    std::tuple<std::decay_t<Args>...> args;
    bool ok = std::apply(
        [&](auto&... arg) {
            int32_t index = first;
            return (readArgument(call, index++, arg) && ...);
        },
        args);
    if (!ok) return call.fail(kIncorrectArgument);
    if constexpr (std::is_void_v<R>) {
        std::apply(body, args);
    } else {
        returnResult(call, std::apply(body, args));
    }
}

// The records of the classes whose instances own a Record: one type, so one identity, per Record. A
// clone of an instance owns a copy of its Record.
template <typename Record>
inline constexpr squirrel::NativeRecordType kRecordType{
    sizeof(Record), [](void* raw) { new (raw) Record(); }, [](void* raw) { static_cast<Record*>(raw)->~Record(); },
    [](void* to, const void* from) { *static_cast<Record*>(to) = *static_cast<const Record*>(from); }};

// The Record of `this`, or nullptr when `this` is not an instance of a class that owns one.
template <typename Record>
Record* recordOf(const squirrel::NativeCall& call) {
    static_assert(alignof(Record) <= alignof(std::max_align_t), "records are allocated with malloc's alignment");
    return static_cast<Record*>(call.nativeRecord(0, kRecordType<Record>));
}

inline std::string missingMemberText(std::string_view key) {
    return "the index '" + std::string(key) + "' does not exist";
}

// _get or _set of a bound class: `access` reads or writes the member named by argument 1.
template <typename Record, typename Access>
squirrel::NativeFunction memberHandler(const std::vector<Member<Record>>& members, Access access) {
    return [members, access](squirrel::NativeCall& call) {
        Record* record = recordOf<Record>(call);
        std::string_view key;
        if (!record) return call.fail(kInvalidInstance);
        if (!call.getString(1, key) || !access(members, *record, key, call)) call.fail(missingMemberText(key));
    };
}

// A native calling `function` with the script's arguments.
template <typename R, typename... Args>
struct FunctionNative {
    template <typename F>
    static squirrel::NativeFunction make(F function) {
        return [function](squirrel::NativeCall& call) { callWithArguments<R, Args...>(call, 1, function); };
    }
};

// A native calling `function` with the Record of `this`, then the script's arguments.
template <typename R, typename RecordParameter, typename... Args>
struct MethodNative {
    template <typename F>
    static squirrel::NativeFunction make(F function) {
        using Record = std::remove_reference_t<RecordParameter>;
        return [function](squirrel::NativeCall& call) {
            Record* record = recordOf<Record>(call);
            if (!record) return call.fail(kInvalidInstance);
            callWithArguments<R, Args...>(call, 1, [&](auto&&... args) -> R { return function(*record, args...); });
        };
    }
};

}  // namespace detail

// Adds `function` (a plain function or a lambda) to the root table under `name`; false when memory
// ran out.
template <typename F>
bool addFunction(squirrel::VirtualMachine& vm, const std::string& name, F function) {
    using Native = typename detail::Signature<F>::template Apply<detail::FunctionNative>;
    return vm.registerFunction(name, Native::make(std::move(function)), 0);
}

// A method of a class whose instances own a Record: `function` (a plain function or a lambda) gets
// the Record of `this` first.
template <typename F>
squirrel::NativeMethod method(const std::string& name, F function) {
    using Native = typename detail::Signature<F>::template Apply<detail::MethodNative>;
    return {name, Native::make(std::move(function)), 0};
}

// Adds the class `name` to the root table: each instance owns a Record, `members` are the fields
// scripts see, `methods` come from method(). False when memory ran out.
template <typename Record>
bool addClass(squirrel::VirtualMachine& vm, const std::string& name, std::vector<Member<Record>> members,
              std::vector<squirrel::NativeMethod> methods) {
    methods.push_back({"_get", detail::memberHandler(members, readMember<Record>), 2});
    methods.push_back({"_set", detail::memberHandler(members, writeMember<Record>), 3});
    return vm.registerClass(name, detail::kRecordType<Record>, methods);
}

}  // namespace script
