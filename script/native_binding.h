#pragma once
// The engine's binding layer over the embedding interface: a host lists C++ functions and classes
// once, and scripts call them with these rules:
// - every argument's type is checked exactly before the function runs: an int32_t parameter takes
//   only an integer (not 1.0), a float only a float (not 1), a bool only true or false, a
//   std::string_view only a string; a wrong or missing argument raises "Incorrect function
//   argument" and nothing runs; arguments beyond the parameters are ignored;
// - the result (int32_t, float, bool, std::string) is handed to the script; a void function gives
//   null;
// - a class's instances each own a Record, value-initialised when the instance is made and
//   destroyed with it; its members are read and written like plain fields (member_access.h gives
//   the conversions of a write, which never raises); a method called on anything but an instance of
//   its class raises "Invalid Instance Type".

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
    return call.getString(index, out);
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

// The records of the classes whose instances own a Record: one type, so one identity, per Record.
template <typename Record>
inline constexpr squirrel::NativeRecordType kRecordType{sizeof(Record), [](void* raw) { new (raw) Record(); },
                                                        [](void* raw) { static_cast<Record*>(raw)->~Record(); }};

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

}  // namespace detail

// Adds `function` to the root table under `name`; false when memory ran out.
template <typename R, typename... Args>
bool addFunction(squirrel::VirtualMachine& vm, const std::string& name, R (*function)(Args...)) {
    return vm.registerFunction(
        name, [function](squirrel::NativeCall& call) { detail::callWithArguments<R, Args...>(call, 1, function); }, 0);
}

// A method of a class whose instances own a Record: `function` gets the record of `this` first.
template <typename Record, typename R, typename... Args>
squirrel::NativeMethod method(const std::string& name, R (*function)(Record&, Args...)) {
    return {name,
            [function](squirrel::NativeCall& call) {
                Record* record = detail::recordOf<Record>(call);
                if (!record) return call.fail(kInvalidInstance);
                detail::callWithArguments<R, Args...>(call, 1,
                                                      [&](auto&&... args) -> R { return function(*record, args...); });
            },
            0};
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
