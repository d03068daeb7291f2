#pragma once
// What every standard library needs to publish its natives: tables of definitions added to a table
// or a class, native classes whose instances carry a record (found again through the registry, so a
// script that replaces the global cannot fool the library), and reading those records back.

#include <cstdint>
#include <span>

#include "squirrel/vm.h"

namespace squirrel::libs {

// One native: its name, function, argument count (>0 exact, <0 at least -n, 0 any; `this` counts)
// and type mask (one letter group per argument, as newNative() reads it; nullptr for none).
struct NativeDef {
    const char* name;
    NativeFn fn;
    int32_t paramsCheck;
    const char* typeMask;
};

void addFunctions(const Value& table, std::span<const NativeDef> defs);

// Adds to the root table a class with these methods whose instances each carry a zeroed record of
// `recordSize` bytes; `release` runs when an instance goes. The class is also kept in the registry.
ClassObject* addNativeClass(Vm& vm, const char* name, uint32_t recordSize, void (*release)(void*),
                            std::span<const NativeDef> methods);
// The class addNativeClass() made under `name`.
ClassObject* nativeClass(Vm& vm, const char* name);

// The record of `v` when it is an instance of a class whose records `release` frees, else nullptr.
template <typename Record>
Record* recordOf(const Value& v, void (*release)(void*)) {
    if (v.type != Type::Instance) return nullptr;
    auto* inst = static_cast<InstanceObject*>(v.o);
    return inst->nativeRelease == release ? static_cast<Record*>(inst->nativeRecord) : nullptr;
}

}  // namespace squirrel::libs
