// Registration helpers shared by the standard libraries.

#include "squirrel/libs/native_library.h"

#include <string>

namespace squirrel::libs {

namespace {

// addNativeClass() and nativeClass() both build their keys here, so they agree. For example,
// "regexp" becomes "std.class.regexp".
Value registryKey(const char* name) {
    return makeString(std::string("std.class.") + name);
}

}  // namespace

// Each definition becomes a native closure, stored under its own name. The static_cast is
// unchecked, so `table` must hold a TableObject.
void addFunctions(const Value& table, std::span<const NativeDef> defs) {
    auto* t = static_cast<TableObject*>(table.o);
    for (const NativeDef& d : defs)
        t->set(makeString(d.name), Value(static_cast<Object*>(newNative(d.fn, d.name, d.paramsCheck, d.typeMask))));
}

// The Value made next keeps a reference to the new class while its methods are defined. At the end
// the class is stored twice: in the root table for scripts and in the registry for nativeClass().
ClassObject* addNativeClass(Vm& vm, const char* name, uint32_t recordSize, void (*release)(void*),
                            std::span<const NativeDef> methods) {
    ClassObject* cls = newClass();
    Value classValue(static_cast<Object*>(cls));
    cls->nativeRecordSize = recordSize;
    cls->nativeRecordRelease = release;
    for (const NativeDef& d : methods) {
        Value method(static_cast<Object*>(newNative(d.fn, d.name, d.paramsCheck, d.typeMask)));
        defineClassMember(vm.main(), cls, makeString(d.name), method, false, Value());
    }
    static_cast<TableObject*>(vm.rootTable.o)->set(makeString(name), classValue);
    static_cast<TableObject*>(vm.registry.o)->set(registryKey(name), classValue);
    return cls;
}

// The lookup goes to the registry rather than the root table, so a script that reassigns the
// global `name` still gets the class addNativeClass() made.
ClassObject* nativeClass(Vm& vm, const char* name) {
    Value cls;
    rawGet(vm.registry, registryKey(name), cls);
    return static_cast<ClassObject*>(cls.o);
}

}  // namespace squirrel::libs
