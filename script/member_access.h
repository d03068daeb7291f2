#pragma once
// The fields of a bound class: each names an int32_t, float or bool member of the class's Record.
// Reading gives the member's type. Writing converts as the engine's scripts expect, and never fails:
// an int member takes an integer, or a float truncated toward zero (outside the 32-bit range, or
// NaN, it stores -2147483648); a float member takes any number; a bool member takes true or false;
// anything else stores 0, 0.0 or false.

#include <string_view>
#include <variant>
#include <vector>

#include "squirrel/squirrel.h"

namespace script {

template <typename Record>
struct Member {
    const char* name;
    std::variant<int32_t Record::*, float Record::*, bool Record::*> field;
};

// What a write stores, from the value the script wrote (argument 2 of `call`).
int32_t integerMemberValue(const squirrel::NativeCall& call);
float floatMemberValue(const squirrel::NativeCall& call);
bool boolMemberValue(const squirrel::NativeCall& call);

template <typename Record>
const Member<Record>* findMember(const std::vector<Member<Record>>& members, std::string_view name) {
    for (const Member<Record>& m : members)
        if (name == m.name) return &m;
    return nullptr;
}

// Returns the member `name` as the call's result; false when there is none.
template <typename Record>
bool readMember(const std::vector<Member<Record>>& members, const Record& record, std::string_view name,
                squirrel::NativeCall& call) {
    const Member<Record>* m = findMember(members, name);
    if (!m) return false;
    std::visit(
        [&](auto field) {
            using T = std::remove_cvref_t<decltype(record.*field)>;
            if constexpr (std::is_same_v<T, int32_t>) call.returnInteger(record.*field);
            if constexpr (std::is_same_v<T, float>) call.returnFloat(record.*field);
            if constexpr (std::is_same_v<T, bool>) call.returnBool(record.*field);
        },
        m->field);
    return true;
}

// Stores the call's argument 2 into the member `name`, converted; false when there is none.
template <typename Record>
bool writeMember(const std::vector<Member<Record>>& members, Record& record, std::string_view name,
                 const squirrel::NativeCall& call) {
    const Member<Record>* m = findMember(members, name);
    if (!m) return false;
    std::visit(
        [&](auto field) {
            using T = std::remove_cvref_t<decltype(record.*field)>;
            if constexpr (std::is_same_v<T, int32_t>) record.*field = integerMemberValue(call);
            if constexpr (std::is_same_v<T, float>) record.*field = floatMemberValue(call);
            if constexpr (std::is_same_v<T, bool>) record.*field = boolMemberValue(call);
        },
        m->field);
    return true;
}

}  // namespace script
