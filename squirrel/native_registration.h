#pragma once
// The one way natives are published: tables of definitions added to a table or to a class, and
// native classes whose instances carry a record of a NativeRecordType, found again only through that
// type. The base library, the default delegates, the standard libraries and the embedding
// interface's registerFunction() and registerClass() all go through here.

#include <cstdint>
#include <span>
#include <string_view>

#include "squirrel/squirrel.h"
#include "squirrel/vm.h"

namespace squirrel {

// One native: its name, function, argument count (>0 exact, <0 at least -n, 0 any; `this` counts),
// type mask (one letter group per argument, as newNative() reads it; nullptr for none), and what the
// function finds in its closure's userData.
struct NativeDef {
    const char* name;
    NativeFn fn;
    int32_t paramsCheck;
    const char* typeMask;
    void* userData = nullptr;
};

void addFunctions(const Value& table, std::span<const NativeDef> defs);

// Adds to the root table under `name` a class with these methods (derived from `base` when given) whose
// instances each carry a record of `records` (none when nullptr).
ClassObject* addNativeClass(Vm& vm, std::string_view name, const NativeRecordType* records,
                            std::span<const NativeDef> methods, const Value* base = nullptr);

// The record of `v` when it is an instance of a class whose instances carry records of `records` (one
// made by addNativeClass(), or a script class derived from it), else nullptr.
template <typename Record>
Record* recordOf(const Value& v, const NativeRecordType& records) {
    if (v.type != Type::Instance) return nullptr;
    auto* inst = static_cast<InstanceObject*>(v.o);
    return inst->recordType == &records ? static_cast<Record*>(inst->nativeRecord) : nullptr;
}

}  // namespace squirrel
