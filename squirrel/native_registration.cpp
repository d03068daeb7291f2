// Natives become closures of the one native-call path; a class's record type travels to every
// instance it makes.

#include "squirrel/native_registration.h"

namespace squirrel {

namespace {

Value nativeOf(const NativeDef& d) {
    NativeClosureObject* native = newNative(d.fn, d.name, d.paramsCheck, d.typeMask);
    native->userData = d.userData;
    return Value(static_cast<Object*>(native));
}

}  // namespace

// Each definition becomes a slot of `table` under its name, through set(), so a later definition
// with a name already present replaces the earlier value; `table` must hold a TableObject.
void addFunctions(const Value& table, std::span<const NativeDef> defs) {
    auto* t = static_cast<TableObject*>(table.o);
    for (const NativeDef& d : defs) t->set(makeString(d.name), nativeOf(d));
}

// Members are defined as plain methods (not static) with null attributes, and the finished class
// replaces any slot of the same name in the root table.
ClassObject* addNativeClass(Vm& vm, std::string_view name, const NativeRecordType* records,
                            std::span<const NativeDef> methods, const Value* base) {
    ClassObject* cls = makeClass(vm.main(), base, nullptr);
    Value classValue(static_cast<Object*>(cls));
    // With no record type the class keeps the null recordType it was made with.
    if (records) cls->recordType = records;
    for (const NativeDef& d : methods)
        defineClassMember(vm.main(), cls, makeString(d.name), nativeOf(d), false, Value());
    static_cast<TableObject*>(vm.rootTable.o)->set(makeString(name), classValue);
    return cls;
}

}  // namespace squirrel
