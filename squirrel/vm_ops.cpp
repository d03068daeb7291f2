// The semantics of indexing, slot creation and deletion, arithmetic, comparison, conversion to
// text, cloning and metamethod lookup, shared by the interpreter loop and the libraries.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "squirrel/vm.h"

namespace squirrel {

// Implements the value rules that the interpreter and libraries share. A read goes to the value's
// own storage first, then a table's delegate chain, then the per-type default delegate, and last a
// _get metamethod; writes, new slots and deletions end in _set, _newslot or _delslot in the same
// way. findMetamethod looks in an instance's class slots or along a table's or userdata's delegate
// chain, and most metamethods are run through tryMeta, which swallows ScriptError so the operation
// falls back to its default. Arithmetic, comparison, concatenation and text conversion dispatch on
// the operand types before trying any metamethod, and concatenation results are capped at 2^28
// bytes.
constexpr size_t kMaxStringLength = size_t{1} << 28;  // longer results raise "out of memory"

// Gives the name used in error messages and by typeOf. Both closure kinds report "function", and a
// value outside the enumerators falls through to "unknown".
const char* typeName(Type type) {
    switch (type) {
        case Type::Null:
            return "null";
        case Type::Integer:
            return "integer";
        case Type::Float:
            return "float";
        case Type::Bool:
            return "bool";
        case Type::String:
            return "string";
        case Type::Table:
            return "table";
        case Type::Array:
            return "array";
        case Type::Closure:
        case Type::NativeClosure:
            return "function";
        case Type::Class:
            return "class";
        case Type::Instance:
            return "instance";
        case Type::Generator:
            return "generator";
        case Type::UserData:
            return "userdata";
        case Type::Thread:
            return "thread";
        case Type::WeakRef:
            return "weakref";
        case Type::FuncProto:
            return "funcproto";
    }
    return "unknown";
}

// Every script-level error leaves as a ScriptError carrying a Value; tryMeta, getValue, arith and
// negate catch it to turn a failing metamethod into a fallback or a different error.
void raise(const Value& error) {
    throw ScriptError{error};
}
// Wraps the message in a string value, so a handler sees the same shape as an error raised with a
// script value.
void raise(std::string_view message) {
    throw ScriptError{makeString(message)};
}

namespace {
// printf's "%.<digits>g" of the float widened to double. std::to_chars is specified to write exactly
// what printf writes (NaN and infinity included) and takes a fraction of printf's time.
std::string generalText(float f, int digits) {
    // The buffer holds a 14-digit general form with sign and exponent; end.ptr marks where
    // to_chars stopped, so the result is exactly the text it wrote.
    char buf[64];
    const std::to_chars_result end =
        std::to_chars(buf, buf + sizeof buf, static_cast<double>(f), std::chars_format::general, digits);
    return std::string(buf, end.ptr);
}
}  // namespace

std::string formatFloat(float f) {
    return generalText(f, 6);
}

// Fourteen digits show the widening: 0.1f prints as 0.10000000149012. valueInMessage uses this
// form, while scalarText uses formatFloat.
std::string formatFloatLong(float f) {
    return generalText(f, 14);
}

// Produces the text used by toStringValue and concatenation: integers in decimal, floats with six
// digits, booleans as words, and strings as their full byte view with embedded zero bytes kept.
// Other types give only their type name, so toStringValue handles them before calling this.
std::string scalarText(const Value& v) {
    switch (v.type) {
        case Type::Integer:
            return std::to_string(v.i);
        case Type::Float:
            return formatFloat(v.f);
        case Type::Bool:
            return v.b ? "true" : "false";
        case Type::String:
            return std::string(asString(v)->view());
        default:
            return typeName(v.type);
    }
}

// Renders a key or operand inside an error message. Unlike scalarText, floats get fourteen digits,
// booleans show only "bool", and a string stops at its first zero byte.
std::string valueInMessage(const Value& v) {
    switch (v.type) {
        case Type::Null:
            return "null";
        case Type::Integer:
            return std::to_string(v.i);
        case Type::Float:
            return formatFloatLong(v.f);
        case Type::String:
            return std::string(asString(v)->chars());  // as C text: up to a zero byte
        default:
            return typeName(v.type);
    }
}

// A key "x" gives: the index 'x' does not exist; a float key is shown with fourteen digits.
void raiseIndexMissing(Thread&, const Value& key) {
    raise("the index '" + valueInMessage(key) + "' does not exist");
}

// Bit n of mask stands for the Type whose enumerator value is n. Names are joined with '|' in the
// fixed order below rather than in bit order, so a mask with the Float and Integer bits reads
// expected: 'integer|float'.
void raiseParamType(int32_t index, Type got, uint32_t mask) {
    // Type names in the order the reference lists them.
    static const Type order[] = {Type::Null,      Type::Integer, Type::Float,    Type::Bool,     Type::String,
                                 Type::Table,     Type::Array,   Type::UserData, Type::Closure,  Type::NativeClosure,
                                 Type::Generator, Type::Thread,  Type::Class,    Type::Instance, Type::WeakRef};
    std::string expected;
    for (Type t : order) {
        if (mask & (1u << static_cast<int>(t))) {
            if (!expected.empty()) expected += "|";
            expected += typeName(t);
        }
    }
    raise("parameter " + std::to_string(index) + " has an invalid type '" + typeName(got) + "' ; expected: '" +
          expected + "'");
}

// Produces the type name plus the object address, such as "(table : 0x...)". toStringValue uses it
// for values without text of their own and when _tostring gives nothing usable.
std::string pointerText(const Value& v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%s : 0x%p)", typeName(v.type), static_cast<void*>(v.o));
    return buf;
}

namespace {

Vm& vmOf(Thread& th) {
    return *th.vm;
}

// Reads through a weak reference stored in a slot; any other value comes back unchanged.
Value derefWeak(const Value& v) {
    if (v.type == Type::WeakRef) return static_cast<WeakRefObject*>(v.o)->get();
    return v;
}

// Only tables and userdata carry a delegate. A delegate that is not a table, null included, ends
// the chain, and every other type has none.
TableObject* delegateOf(const Value& obj) {
    if (obj.type == Type::Table) {
        const Value& d = static_cast<TableObject*>(obj.o)->delegate;
        return d.type == Type::Table ? static_cast<TableObject*>(d.o) : nullptr;
    }
    if (obj.type == Type::UserData) {
        const Value& d = static_cast<UserDataObject*>(obj.o)->delegate;
        return d.type == Type::Table ? static_cast<TableObject*>(d.o) : nullptr;
    }
    return nullptr;
}

// Looks only in the Vm's default delegate table for this Type, indexed by its enumerator value; a
// type without one finds nothing. No chain is followed here.
bool defaultDelegateGet(Thread& th, const Value& obj, const Value& key, Value& out) {
    const Value& dd = vmOf(th).defaultDelegates[static_cast<int>(obj.type)];
    if (dd.type != Type::Table) return false;
    Value* v = static_cast<TableObject*>(dd.o)->find(key);
    if (!v) return false;
    out = *v;
    return true;
}

// Returns the member's stored value whether it is a field default, a method or a static. No
// instance is involved.
bool classGet(ClassObject* cls, const Value& key, Value& out) {
    int32_t idx = cls->indexOf(key);
    if (idx < 0) return false;
    out = cls->members[static_cast<size_t>(idx)].value;
    return true;
}

// Puts self first in the argument vector. argv has room for self plus three arguments, and every
// call site here passes at most two.
Value callMeta(Thread& th, const Value& fn, const Value& self, std::initializer_list<Value> args) {
    Value argv[4];
    argv[0] = self;
    int32_t n = 1;
    for (const Value& a : args) argv[n++] = a;
    return callValue(th, fn, argv, n, false);
}

// Calls a metamethod as the original calls most of them: an error inside it is dropped, and the
// operation goes on as if there were no metamethod. False when the call failed.
bool tryMeta(Thread& th, const Value& fn, const Value& self, std::initializer_list<Value> args, Value& result) {
    // Only ScriptError is caught; when the call raises, result keeps whatever it held before.
    try {
        result = callMeta(th, fn, self, args);
        return true;
    } catch (const ScriptError&) {
        return false;
    }
}

}  // namespace

// The class keeps one slot per Metamethod, filled by addClassMember when a function is stored
// under a metamethod name; a null slot means the class has none.
const Value* instanceMetamethod(Thread&, const Value& inst, Metamethod mm) {
    const Value& found = static_cast<InstanceObject*>(inst.o)->cls()->metamethods[static_cast<size_t>(mm)];
    return found.isNull() ? nullptr : &found;
}

// Instances consult only their class's metamethod slots. Tables and userdata look up the
// metamethod's name string starting at their delegate, not at themselves, so a table's own "_get"
// key has no effect while one in its delegate does. Other types find nothing.
bool findMetamethod(Thread& th, const Value& obj, Metamethod mm, Value& out) {
    const Value& name = vmOf(th).metaNames[static_cast<int>(mm)];
    if (obj.type == Type::Instance) {
        const Value* found = instanceMetamethod(th, obj, mm);
        if (!found) return false;
        out = *found;
        return true;
    }
    for (TableObject* d = delegateOf(obj); d;) {
        if (Value* v = d->find(name)) {
            out = *v;
            return true;
        }
        d = d->delegate.type == Type::Table ? static_cast<TableObject*>(d->delegate.o) : nullptr;
    }
    return false;
}

// Reads without delegates or metamethods. Array keys may be floats converted by toInt, and a
// negative or out-of-range index is a miss rather than an error. On an instance, a field member
// reads the instance's own slot while a method or static reads the class's value.
bool rawGet(const Value& obj, const Value& key, Value& out) {
    switch (obj.type) {
        case Type::Table:
            if (Value* v = static_cast<TableObject*>(obj.o)->find(key)) {
                out = derefWeak(*v);
                return true;
            }
            return false;
        case Type::Array: {
            if (!key.isNumber()) return false;
            auto* a = static_cast<ArrayObject*>(obj.o);
            int32_t i = key.toInt();
            if (i < 0 || static_cast<size_t>(i) >= a->items.size()) return false;
            out = derefWeak(a->items[static_cast<size_t>(i)]);
            return true;
        }
        case Type::Instance: {
            auto* inst = static_cast<InstanceObject*>(obj.o);
            ClassObject* cls = inst->cls();
            int32_t idx = cls->indexOf(key);
            if (idx < 0) return false;
            const ClassMember& m = cls->members[static_cast<size_t>(idx)];
            out = derefWeak(m.kind == ClassMember::Field ? inst->fields()[m.fieldSlot] : m.value);
            return true;
        }
        case Type::Class:
            return classGet(static_cast<ClassObject*>(obj.o), key, out);
        default:
            return false;
    }
}

// Lookup order is own storage, then a table's delegate chain, then the type's default delegate,
// then _get for tables, instances and userdata; useDelegates false stops after own storage. Null
// always misses. A string indexed by a number yields the byte as a signed integer, so byte 0xE9
// gives -23.
bool getValue(Thread& th, const Value& obj, const Value& key, Value& out, bool useDelegates) {
    switch (obj.type) {
        case Type::Table: {
            if (rawGet(obj, key, out)) return true;
            if (!useDelegates) return false;
            for (TableObject* d = delegateOf(obj); d;) {
                if (Value* v = d->find(key)) {
                    out = derefWeak(*v);
                    return true;
                }
                d = d->delegate.type == Type::Table ? static_cast<TableObject*>(d->delegate.o) : nullptr;
            }
            break;
        }
        case Type::Array:
            // A non-numeric key on an array skips to the default delegate.
            if (key.isNumber()) return rawGet(obj, key, out);
            break;
        case Type::String:
            if (key.isNumber()) {
                StringObject* s = asString(obj);
                int32_t i = key.toInt();
                if (i < 0 || static_cast<uint32_t>(i) >= s->length) return false;
                out = Value(static_cast<int32_t>(static_cast<signed char>(s->chars()[i])));
                return true;
            }
            break;
        case Type::Instance:
        case Type::Class:
            if (rawGet(obj, key, out)) return true;
            break;
        case Type::UserData:
            // Userdata reads its delegate chain even when useDelegates is false, and unlike tables
            // it returns the stored value without reading through weak references.
            for (TableObject* d = delegateOf(obj); d;) {
                if (Value* v = d->find(key)) {
                    out = *v;
                    return true;
                }
                d = d->delegate.type == Type::Table ? static_cast<TableObject*>(d->delegate.o) : nullptr;
            }
            break;
        case Type::Null:
            return false;
        default:
            break;
    }
    if (!useDelegates) return false;
    if (defaultDelegateGet(th, obj, key, out)) return true;
    // _get is tried only after the default delegate, so a key found there wins over _get.
    if (obj.type == Type::Table || obj.type == Type::Instance || obj.type == Type::UserData) {
        Value mm;
        if (findMetamethod(th, obj, Metamethod::Get, mm)) {
            // A failing _get means the slot does not exist.
            try {
                out = callMeta(th, mm, obj, {key});
                return true;
            } catch (const ScriptError&) {
                return false;
            }
        }
    }
    return false;
}

// Tables report their delegate and classes their base; every other type raises.
Value parentOf(const Value& obj) {
    if (obj.type == Type::Table) return static_cast<TableObject*>(obj.o)->delegate;
    if (obj.type == Type::Class) return static_cast<ClassObject*>(obj.o)->base;
    raise(std::string("the ") + typeName(obj.type) + " type doesn't have a parent slot");
}

void getOrRaise(Thread& th, const Value& obj, const Value& key, Value& out) {
    if (!getValue(th, obj, key, out)) raiseIndexMissing(th, key);
}

// Strings accept any in-range numeric index. Instances, classes and arrays check only their own
// members or items. Userdata falls back to getValue, which can reach its _get, whereas tables
// never call _get here.
bool hasKey(Thread& th, const Value& obj, const Value& key) {
    Value out;
    switch (obj.type) {
        case Type::Table:
        case Type::Array:
        case Type::Instance:
        case Type::Class:
        case Type::String:
        case Type::UserData: {
            // `in` looks through delegates but does not call _get.
            if (obj.type == Type::Table) {
                if (rawGet(obj, key, out)) return true;
                for (TableObject* d = delegateOf(obj); d;) {
                    if (d->find(key)) return true;
                    d = d->delegate.type == Type::Table ? static_cast<TableObject*>(d->delegate.o) : nullptr;
                }
                return false;
            }
            if (obj.type == Type::String) {
                if (!key.isNumber()) return false;
                int32_t i = key.toInt();
                return i >= 0 && static_cast<uint32_t>(i) < asString(obj)->length;
            }
            return rawGet(obj, key, out) || (obj.type == Type::UserData && getValue(th, obj, key, out));
        }
        default:
            return false;
    }
}

// Assignment never creates a slot. A table overwrites the first table along its delegate chain
// that already holds the key, so setting a key that only a delegate has changes the delegate
// itself. Arrays need an in-range numeric index, and instances may only set field members. Only
// tables and instances whose key found no slot reach _set; a failing _set raises the same
// missing-index error as having none.
void setValue(Thread& th, const Value& obj, const Value& key, const Value& val) {
    switch (obj.type) {
        case Type::Table: {
            // Assignment reaches a slot of the table or, failing that, of its delegates.
            for (auto* t = static_cast<TableObject*>(obj.o); t;
                 t = t->delegate.type == Type::Table ? static_cast<TableObject*>(t->delegate.o) : nullptr) {
                if (Value* slot = t->find(key)) {
                    *slot = val;
                    return;
                }
            }
            break;
        }
        case Type::Array: {
            if (key.isNumber()) {
                auto* a = static_cast<ArrayObject*>(obj.o);
                int32_t i = key.toInt();
                if (i >= 0 && static_cast<size_t>(i) < a->items.size()) {
                    a->items[static_cast<size_t>(i)] = val;
                    return;
                }
            }
            raiseIndexMissing(th, key);
        }
        case Type::Instance: {
            auto* inst = static_cast<InstanceObject*>(obj.o);
            ClassObject* cls = inst->cls();
            int32_t idx = cls->indexOf(key);
            if (idx >= 0) {
                const ClassMember& m = cls->members[static_cast<size_t>(idx)];
                if (m.kind == ClassMember::Field) {
                    inst->fields()[m.fieldSlot] = val;
                    return;
                }
                // A method or static under that key cannot be replaced through an instance; this
                // raises without trying _set.
                raiseIndexMissing(th, key);
            }
            break;
        }
        case Type::Class:
            raiseIndexMissing(th, key);
        default:
            raiseIndexMissing(th, key);
    }
    Value mm, ignored;
    if (findMetamethod(th, obj, Metamethod::Set, mm) && tryMeta(th, mm, obj, {key, val}, ignored)) return;
    raiseIndexMissing(th, key);
}

namespace {

// A function stored under a string key whose object is the same string object as a metamethod name
// goes into the metamethod slots, not into the member list. Redefining a field as a function or
// static turns it into a method or static, and its field slot number stays allocated. Redefining a
// method or static as a plain value turns it into a field with a fresh slot. New members are
// appended to members, memberNames and memberIndex in step.
void addClassMember(Thread& th, ClassObject* cls, const Value& key, const Value& val, bool isStatic,
                    const Value& attributes) {
    if (key.isNull()) raise("null cannot be used as index");
    // A locked class rejects every change, metamethods included.
    if (cls->locked) raise("trying to modify a class that has already been instantiated");
    bool isMethod = val.type == Type::Closure || val.type == Type::NativeClosure;
    if (isMethod && key.type == Type::String) {
        const Value* names = th.vm->metaNames;
        for (int k = 0; k < static_cast<int>(Metamethod::Count); ++k) {
            // Compares string objects by pointer, not by contents.
            if (names[k].o != key.o) continue;
            cls->metamethods[static_cast<size_t>(k)] = val;
            return;
        }
    }
    int32_t idx = cls->indexOf(key);
    if (idx >= 0) {
        ClassMember& m = cls->members[static_cast<size_t>(idx)];
        if (m.kind == ClassMember::Field && (isMethod || isStatic)) {
            m.kind = isStatic ? ClassMember::Static : ClassMember::Method;
        } else if (m.kind != ClassMember::Field && !isMethod && !isStatic) {
            m.kind = ClassMember::Field;
            m.fieldSlot = cls->fieldCount++;
        }
        m.value = val;
        if (!attributes.isNull()) m.attributes = attributes;
        // Storing under the constructor name also updates the cached constructor, both here and on
        // the append path below.
        if (key.type == Type::String && key.o == th.vm->constructorName.o) cls->constructor = val;
        return;
    }
    ClassMember m;
    m.value = val;
    m.attributes = attributes;
    m.kind = isStatic ? ClassMember::Static : isMethod ? ClassMember::Method : ClassMember::Field;
    // fieldSlot indexes the instance's field array. Methods and statics get 0, which the readers
    // here consult only for Field members.
    m.fieldSlot = m.kind == ClassMember::Field ? cls->fieldCount++ : 0;
    cls->members.push_back(m);
    cls->memberNames.push_back(key.type == Type::String ? key.o : nullptr);
    // The value stored is the member's position in members, so the two must stay aligned.
    cls->memberIndex->set(key, Value(static_cast<int32_t>(cls->members.size() - 1)));
    if (key.type == Type::String && key.o == th.vm->constructorName.o) cls->constructor = val;
}

}  // namespace

// A script closure is bound to the first class it is defined in: ownerClass is set only while it
// is null, so a closure added to several classes keeps the first one.
void defineClassMember(Thread& th, ClassObject* cls, const Value& key, const Value& val, bool isStatic,
                       const Value& attributes) {
    if (val.type == Type::Closure) {
        auto* c = static_cast<ClosureObject*>(val.o);
        if (c->ownerClass.isNull()) c->ownerClass = Value(static_cast<Object*>(cls));
    }
    addClassMember(th, cls, key, val, isStatic, attributes);
}

// Derivation gives the new class its own copies of the base's member list, names and index, plus
// its field count, metamethod slots, constructor and record type. A null attributes pointer means
// none. After setup, an _inherited metamethod taken from the base is called with the new class and
// the attributes (or null), and an error from it propagates.
ClassObject* makeClass(Thread& th, const Value* baseClass, const Value* attributes) {
    ClassObject* cls = newClass();
    // keep wraps the new class as a Value so that it can be passed to _inherited as the first
    // argument.
    Value keep(static_cast<Object*>(cls));
    if (baseClass) {
        // Inheriting from anything other than a class raises, for example "trying to inherit from
        // a table".
        if (baseClass->type != Type::Class) raise(std::string("trying to inherit from a ") + typeName(baseClass->type));
        auto* b = static_cast<ClassObject*>(baseClass->o);
        cls->base = *baseClass;
        cls->members = b->members;
        cls->memberNames = b->memberNames;
        cls->fieldCount = b->fieldCount;
        cls->memberIndex->copyFrom(*b->memberIndex);
        cls->metamethods = b->metamethods;
        cls->constructor = b->constructor;
        cls->recordType = b->recordType;
    }
    if (attributes) cls->attributes = *attributes;
    if (baseClass) {
        const Value& mm = cls->metamethods[static_cast<size_t>(Metamethod::Inherited)];
        if (!mm.isNull()) {
            Value args[2] = {keep, attributes ? *attributes : Value()};
            callValue(th, mm, args, 2, false);
        }
    }
    cls->refCount--;  // handed to the caller without the local reference
    keep.type = Type::Null;
    return cls;
}

// Implements the new-slot operator. On a table, a key already in that table is overwritten without
// consulting _newslot; otherwise a working _newslot from the delegate chain takes over, and if it
// is missing or fails, the key is added to the table itself. Classes gain a member, static when
// isStatic. Instances gain slots only through a working _newslot, and other types raise.
void newSlot(Thread& th, const Value& obj, const Value& key, const Value& val, bool isStatic) {
    switch (obj.type) {
        case Type::Table: {
            if (key.isNull()) raise("null cannot be used as index");
            auto* t = static_cast<TableObject*>(obj.o);
            if (Value* slot = t->find(key)) {
                *slot = val;
                return;
            }
            Value mm, ignored;
            if (findMetamethod(th, obj, Metamethod::NewSlot, mm) && tryMeta(th, mm, obj, {key, val}, ignored)) return;
            t->set(key, val);
            return;
        }
        case Type::Class:
            defineClassMember(th, static_cast<ClassObject*>(obj.o), key, val, isStatic, Value());
            return;
        case Type::Instance: {
            if (key.isNull()) raise("null cannot be used as index");
            Value mm, ignored;
            if (findMetamethod(th, obj, Metamethod::NewSlot, mm) && tryMeta(th, mm, obj, {key, val}, ignored)) return;
            raise("class instances do not support the new slot operator");
        }
        default:
            raise(std::string("indexing ") + typeName(obj.type) + " with " + typeName(key.type));
    }
}

// For tables, _delslot takes precedence even when the key exists, and its return value becomes the
// result. Without it, the removed value is returned and a missing key raises.
Value deleteSlot(Thread& th, const Value& obj, const Value& key) {
    switch (obj.type) {
        case Type::Table: {
            Value mm, result;
            if (findMetamethod(th, obj, Metamethod::DelSlot, mm) && tryMeta(th, mm, obj, {key}, result)) return result;
            auto* t = static_cast<TableObject*>(obj.o);
            Value* slot = t->find(key);
            if (!slot) raiseIndexMissing(th, key);
            Value old = *slot;
            t->remove(key);
            return old;
        }
        case Type::Instance: {
            Value mm, result;
            if (findMetamethod(th, obj, Metamethod::DelSlot, mm) && tryMeta(th, mm, obj, {key}, result)) return result;
            raise("cannot delete a slot from instance");
        }
        default:
            raise(std::string("attempt to delete a slot from a ") + typeName(obj.type));
    }
}

// Strings return themselves, null gives fixed pointer-style text, and scalars give their
// scalarText. Tables, instances and userdata try _tostring and accept only a string result; a
// non-string result, an error or no metamethod falls back to pointer text.
Value toStringValue(Thread& th, const Value& v) {
    switch (v.type) {
        case Type::String:
            return v;
        case Type::Null:
            return makeString("(null : 0x(nil))");
        case Type::Integer:
        case Type::Float:
        case Type::Bool:
            return makeString(scalarText(v));
        case Type::Table:
        case Type::Instance:
        case Type::UserData: {
            Value mm, r;
            if (findMetamethod(th, v, Metamethod::Tostring, mm) && tryMeta(th, mm, v, {}, r) && r.type == Type::String)
                return r;
            return makeString(pointerText(v));
        }
        default:
            return makeString(pointerText(v));
    }
}

namespace {

// The text of a concatenation operand: a string's own bytes, a scalar's text in `scalar` (not interned:
// only the joined string is kept), anything else through toStringValue, held by `keep`.
std::string_view operandText(Thread& th, const Value& v, std::string& scalar, Value& keep) {
    // The returned view points into the string object, into scalar or into keep, so those must
    // stay alive for as long as concat uses it.
    if (v.type == Type::String) return asString(v)->view();
    if (v.type == Type::Integer || v.type == Type::Float || v.type == Type::Bool) {
        scalar = scalarText(v);
        return scalar;
    }
    keep = toStringValue(th, v);
    return asString(keep)->view();
}

// Either operand may be a non-string; a table with _tostring contributes that text. The length is
// checked before any copying, so two strings of 2^27+1 bytes each, totalling more than 2^28, raise
// "out of memory".
Value concat(Thread& th, const Value& a, const Value& b) {
    std::string scalarA, scalarB;
    Value keepA, keepB;
    std::string_view va = operandText(th, a, scalarA, keepA), vb = operandText(th, b, scalarB, keepB);
    size_t length = va.size() + vb.size();
    if (length > kMaxStringLength) raise("out of memory");
    // Most joined strings are short: they are assembled on the stack, only longer ones on the heap.
    char shortText[256];
    std::string longText;
    char* joined = shortText;
    // A result of exactly 256 bytes still fits the stack buffer; 257 bytes go to longText.
    if (length > sizeof shortText) {
        longText.resize(length);
        joined = longText.data();
    }
    std::memcpy(joined, va.data(), va.size());
    std::memcpy(joined + va.size(), vb.data(), vb.size());
    return makeString(std::string_view(joined, length));
}

// Any character other than + - * / maps to _modulo, matching the default branch of arith.
Metamethod arithMeta(char op) {
    switch (op) {
        case '+':
            return Metamethod::Add;
        case '-':
            return Metamethod::Sub;
        case '*':
            return Metamethod::Mul;
        case '/':
            return Metamethod::Div;
        default:
            return Metamethod::Modulo;
    }
}

}  // namespace

void raiseArithError(char op, const Value& a, const Value& b) {
    raise(std::string("arith op ") + op + " on between '" + typeName(a.type) + "' and '" + typeName(b.type) + "'");
}

// Integer pairs wrap in 32 bits through unsigned arithmetic, so 2147483647 + 1 gives -2147483648.
// A divisor of -1 is special-cased because INT32_MIN / -1 overflows: x / -1 becomes 0 - x, which
// leaves INT32_MIN unchanged, and x % -1 is 0. Division truncates toward zero, so -7 / 2 is -3 and
// -7 % 2 is -1. Mixed or float operands compute in float, where division by zero gives infinity or
// NaN without raising.
Value arith(Thread& th, char op, const Value& a, const Value& b) {
    if (a.type == Type::Integer && b.type == Type::Integer) {
        uint32_t x = static_cast<uint32_t>(a.i), y = static_cast<uint32_t>(b.i);
        switch (op) {
            case '+':
                return Value(static_cast<int32_t>(x + y));
            case '-':
                return Value(static_cast<int32_t>(x - y));
            case '*':
                return Value(static_cast<int32_t>(x * y));
            case '/':
                if (b.i == 0) raise("division by zero");
                if (b.i == -1) return Value(static_cast<int32_t>(0u - x));
                return Value(a.i / b.i);
            default:
                if (b.i == 0) raise("modulo by zero");
                if (b.i == -1) return Value(0);
                return Value(a.i % b.i);
        }
    }
    if (a.isNumber() && b.isNumber()) {
        float x = a.toFloat(), y = b.toFloat();
        switch (op) {
            case '+':
                return Value(x + y);
            case '-':
                return Value(x - y);
            case '*':
                return Value(x * y);
            case '/':
                return Value(x / y);
            default:
                return Value(std::fmod(x, y));
        }
    }
    // Concatenation applies only to +, with either side a string; the other side goes through the
    // toStringValue rules, so 1 + "a" gives "1a".
    if (op == '+' && (a.type == Type::String || b.type == Type::String)) {
        if (a.type == Type::String || b.type == Type::String) return concat(th, a, b);
    }
    // Only the left operand's metamethod is consulted: a table + 1 may call _add, but 1 + a table
    // raises. A failing metamethod raises the arith error instead of falling back.
    if (a.type == Type::Table || a.type == Type::Instance || a.type == Type::UserData) {
        Value mm;
        if (findMetamethod(th, a, arithMeta(op), mm)) {
            try {
                return callMeta(th, mm, a, {b});
            } catch (const ScriptError&) {
                raiseArithError(op, a, b);
            }
        }
    }
    raiseArithError(op, a, b);
}

void raiseBitwiseError(const Value& a, const Value& b) {
    raise(std::string("bitwise op between '") + typeName(a.type) + "' and '" + typeName(b.type) + "'");
}

// Integer negation wraps, so negating -2147483648 leaves it unchanged. A failing _unm is
// swallowed, and the negate error is raised as if there were no metamethod.
Value negate(Thread& th, const Value& a) {
    switch (a.type) {
        case Type::Integer:
            return Value(static_cast<int32_t>(0u - static_cast<uint32_t>(a.i)));
        case Type::Float:
            return Value(-a.f);
        case Type::Table:
        case Type::Instance:
        case Type::UserData: {
            Value mm;
            if (findMetamethod(th, a, Metamethod::Unm, mm)) {
                try {
                    return callMeta(th, mm, a, {});
                } catch (const ScriptError&) {
                }
            }
            break;
        }
        default:
            break;
    }
    raise(std::string("attempt to negate a ") + typeName(a.type));
}

// Values of the same type compare through same, except floats, which compare by value, so NaN !=
// NaN. An integer and a float compare as floats, so 16777217 == 16777216.0 is true because the
// integer rounds to 2^24. No metamethod is consulted.
bool equals(const Value& a, const Value& b) {
    if (a.type == b.type) {
        if (a.type == Type::Float) return a.f == b.f;
        return a.same(b);
    }
    if (a.isNumber() && b.isNumber()) return a.toFloat() == b.toFloat();
    return false;
}

namespace {

[[noreturn]] void compareError(const Value& a, const Value& b) {
    // Each operand's text is cut to its first 50 bytes.
    auto text = [](const Value& v) {
        std::string s = valueInMessage(v);
        if (s.size() > 50) s.resize(50);
        return s;
    };
    raise("comparsion between '" + text(a) + "' and '" + text(b) + "'");
}

int32_t sign(int32_t v) {
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

}  // namespace

// Returns <0, 0 or >0; NaN operands are reported as 2 (unordered) so that every relation is false.
// Two values of one type that has no order of its own (tables, instances and user data without a
// working _cmp, arrays, functions...) are ordered by identity, as in the original; a value is equal to
// itself without asking _cmp.
int32_t compare(Thread& th, const Value& a, const Value& b) {
    // Mixed numbers compare as floats. Null orders before every other type, and any other pair of
    // different types raises. Strings compare bytewise up to the first zero byte, so "a\0b" equals
    // "a". Only the sign of a _cmp result is used, and a non-integer result raises; a _cmp that
    // raises falls back to address order.
    if (a.type == Type::Integer && b.type == Type::Integer) return a.i < b.i ? -1 : a.i > b.i ? 1 : 0;
    if (a.isNumber() && b.isNumber()) {
        float x = a.toFloat(), y = b.toFloat();
        if (x < y) return -1;
        if (x > y) return 1;
        if (x == y) return 0;
        return 2;
    }
    if (a.type == b.type) {
        switch (a.type) {
            case Type::Null:
                return 0;
            case Type::Bool:
                return static_cast<int32_t>(a.b) - static_cast<int32_t>(b.b);
            case Type::String:  // as C text: up to a zero byte
                return sign(std::strcmp(asString(a)->chars(), asString(b)->chars()));
            case Type::Table:
            case Type::Instance:
            case Type::UserData: {
                if (a.o == b.o) return 0;
                Value mm, r;
                if (findMetamethod(th, a, Metamethod::Cmp, mm) && tryMeta(th, mm, a, {b}, r)) {
                    if (r.type != Type::Integer) compareError(a, b);
                    return sign(r.i);
                }
                break;
            }
            default:
                break;
        }
        // Address order depends only on where the two objects are, not on their contents.
        uintptr_t x = reinterpret_cast<uintptr_t>(a.o), y = reinterpret_cast<uintptr_t>(b.o);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (a.isNull()) return -1;
    if (b.isNull()) return 1;
    compareError(a, b);
}

// A _typeof result is returned as it is, even when it is not a string; without one, or when it
// fails, the type name is returned as a new string.
Value typeOf(Thread& th, const Value& v) {
    if (v.type == Type::Table || v.type == Type::Instance || v.type == Type::UserData) {
        Value mm, r;
        if (findMetamethod(th, v, Metamethod::Typeof, mm) && tryMeta(th, mm, v, {}, r)) return r;
    }
    return makeString(typeName(v.type));
}

// Makes one-level copies: a table's entries and delegate, an array's items, or an instance's
// fields plus its native record through the record type's copy hook. _cloned is looked up on the
// copy and called with the copy as self and the source as argument, and its errors are ignored;
// arrays never get _cloned. Other types raise.
Value cloneValue(Thread& th, const Value& v) {
    switch (v.type) {
        case Type::Table: {
            auto* src = static_cast<TableObject*>(v.o);
            TableObject* t = newTable(0);
            Value result(static_cast<Object*>(t));
            t->copyFrom(*src);
            t->delegate = src->delegate;
            Value mm, ignored;
            if (findMetamethod(th, result, Metamethod::Cloned, mm)) tryMeta(th, mm, result, {v}, ignored);
            return result;
        }
        case Type::Array: {
            auto* src = static_cast<ArrayObject*>(v.o);
            ArrayObject* a = newArray();
            Value result(static_cast<Object*>(a));
            a->items = src->items;
            return result;
        }
        case Type::Instance: {
            auto* src = static_cast<InstanceObject*>(v.o);
            InstanceObject* inst = newInstance(src->cls());
            Value result(static_cast<Object*>(inst));
            std::copy_n(src->fields(), src->fieldCount, inst->fields());
            // The native record is copied only when the source has one and its record type
            // supplies a copy function.
            if (src->nativeRecord && src->recordType->copy)
                src->recordType->copy(inst->nativeRecord, src->nativeRecord);
            Value mm, ignored;
            if (findMetamethod(th, result, Metamethod::Cloned, mm)) tryMeta(th, mm, result, {v}, ignored);
            return result;
        }
        default:
            raise(std::string("cloning a ") + typeName(v.type));
    }
}

// Walks the instance's class and then each base by identity. Passing a non-instance or a non-class
// gives false rather than raising.
bool instanceOf(const Value& inst, const Value& cls) {
    if (inst.type != Type::Instance || cls.type != Type::Class) return false;
    for (Value c = static_cast<InstanceObject*>(inst.o)->klass; c.type == Type::Class;
         c = static_cast<ClassObject*>(c.o)->base)
        if (c.o == cls.o) return true;
    return false;
}

// Only tables take delegates, and null clears one. Before linking, the proposed chain is walked to
// reject cycles: giving table a the delegate b when b already delegates to a raises. Because every
// accepted chain stays acyclic, this walk always ends.
void setDelegate(Thread&, const Value& obj, const Value& delegate) {
    if (obj.type != Type::Table) raise(std::string("delegating a '") + typeName(obj.type) + "'");
    if (delegate.isNull()) {
        static_cast<TableObject*>(obj.o)->delegate = Value();
        return;
    }
    if (delegate.type != Type::Table) raise(std::string("using '") + typeName(delegate.type) + "' as delegate");
    for (Value d = delegate; d.type == Type::Table; d = static_cast<TableObject*>(d.o)->delegate)
        if (d.o == obj.o) raise("delegate cycle detected");
    static_cast<TableObject*>(obj.o)->delegate = delegate;
}

}  // namespace squirrel
