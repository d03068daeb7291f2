// The default delegates: the built-in methods every value type answers to (len(), slice(),
// append(), call(), getstatus(), ref(), ...).

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "squirrel/calls.h"
#include "squirrel/heap_sort.h"
#include "squirrel/native_registration.h"
#include "squirrel/vm.h"

namespace squirrel {

namespace {

Vm& vmOf(Thread& th) {
    return *th.vm;
}
ArrayObject* arrayOf(const Value& v) {
    return static_cast<ArrayObject*>(v.o);
}
TableObject* tableOf(const Value& v) {
    return static_cast<TableObject*>(v.o);
}

// --- shared ---
Value anyWeakRef(Thread&, Value* args, int32_t) {
    // A value that is not an object, such as an integer, float or bool, comes back as itself; any
    // object gets the WeakRefObject that weakRefOf returns for it.
    if (!args[0].isObject()) return args[0];
    return Value(static_cast<Object*>(weakRefOf(args[0].o)));
}
Value anyToString(Thread& th, Value* args, int32_t) {
    return toStringValue(th, args[0]);
}
// Registered as len() only for strings, tables and arrays, so the default branch is reached only
// for arrays; strings report their byte length and tables their entry count.
Value anyLen(Thread&, Value* args, int32_t) {
    switch (args[0].type) {
        case Type::String:
            return Value(static_cast<int32_t>(asString(args[0])->length));
        case Type::Table:
            return Value(static_cast<int32_t>(tableOf(args[0])->count));
        default:
            return Value(static_cast<int32_t>(arrayOf(args[0])->items.size()));
    }
}

// --- numbers and bools ---
Value numToFloat(Thread&, Value* args, int32_t) {
    const Value& v = args[0];
    // Booleans read as 1.0 or 0.0 and as 1 or 0 in numToInteger below; integers and floats go
    // through the Value's own conversion.
    if (v.type == Type::Bool) return Value(v.b ? 1.0f : 0.0f);
    return Value(v.toFloat());
}
Value numToInteger(Thread&, Value* args, int32_t) {
    const Value& v = args[0];
    if (v.type == Type::Bool) return Value(v.b ? 1 : 0);
    return Value(v.toInt());
}
Value numToChar(Thread&, Value* args, int32_t) {
    // Only the low byte survives the cast to char, so 321 gives the one-character string with code
    // 65.
    char c = static_cast<char>(args[0].toInt());
    return makeString(std::string_view(&c, 1));
}

// --- strings ---
// Plain decimal text, an optional '-' and one to nine digits with nothing after them, read as strtol
// reads it but without its locale and overflow work: the common case of stringNumber() below.
std::optional<int32_t> plainDecimal(const char* s) {
    // Example: "-0042" reads the sign, then four digits, and gives -42. A lone "-", an empty
    // string or "12a" give nullopt, so the caller falls back to strtol.
    const bool negative = *s == '-';
    const char* digits = s + (negative ? 1 : 0);
    int32_t v = 0;
    const char* p = digits;
    for (; *p >= '0' && *p <= '9'; ++p) {
        // The check comes before the tenth digit is added, so at most nine digits are read and v
        // cannot exceed 999999999, which fits in int32_t; ten or more digits go to the slower
        // path.
        if (p - digits == 9) return std::nullopt;
        v = v * 10 + (*p - '0');
    }
    if (p == digits || *p != '\0') return std::nullopt;
    return negative ? -v : v;
}

// A string's number as the original reads it: text with a '.' through strtod, anything else through
// strtol cut to 32 bits; either way only as far as a zero byte, and floats are single precision.
Value stringNumber(const Value& string) {
    const char* s = asString(string)->chars();
    // The fast path handles most inputs; its result equals strtol's for the text it accepts.
    if (std::optional<int32_t> plain = plainDecimal(s)) return Value(*plain);
    char* end;
    // Any '.' anywhere in the text sends it through strtod, which then reads as far as it can. For
    // example, "1.5x" gives 1.5.
    if (std::strchr(s, '.')) {
        auto f = static_cast<float>(std::strtod(s, &end));
        if (end == s) raise("cannot convert the string");
        return Value(f);
    }
    // Base 10, so "0x10" reads as 0. "12abc" gives 12, and only text with no leading number at all
    // raises.
    long v = std::strtol(s, &end, 10);
    if (end == s) raise("cannot convert the string");
    // The cast through uint32_t keeps the low 32 bits. For example, 4294967297 gives 1 where long
    // has 64 bits.
    return Value(static_cast<int32_t>(static_cast<uint32_t>(v)));
}
Value strToInteger(Thread&, Value* args, int32_t) {
    return Value(stringNumber(args[0]).toInt());
}
Value strToFloat(Thread&, Value* args, int32_t) {
    return Value(stringNumber(args[0]).toFloat());
}

// Resolves slice([start, [end]]) bounds for a sequence of `length` items: the whole by default.
void sliceBounds(Value* args, int32_t nargs, int32_t length, int32_t& start, int32_t& end) {
    // Example with length 5: slice(-2) gives start 3 and end 5, the last two items. slice(2, 1)
    // raises "wrong indexes", and slice(-6) gives start -1 and raises "slice out of range".
    start = nargs > 1 ? args[1].toInt() : 0;
    end = nargs > 2 ? args[2].toInt() : length;
    if (start < 0) start += length;
    if (end < 0) end += length;
    // The order check runs before the range check, so a start beyond the end reports "wrong
    // indexes" even when both bounds are also out of range.
    if (start > end) raise("wrong indexes");
    if (start < 0 || end > length) raise("slice out of range");
}

Value strSlice(Thread&, Value* args, int32_t nargs) {
    StringObject* s = asString(args[0]);
    int32_t start, end;
    sliceBounds(args, nargs, static_cast<int32_t>(s->length), start, end);
    // After sliceBounds, 0 <= start <= end <= length, so the substring is always within the
    // string.
    return makeString(s->view().substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}
// As the original finds: from a start inside the string (never at its end), and as C text (the subject
// and the text sought end at a zero byte).
Value strFind(Thread&, Value* args, int32_t nargs) {
    StringObject* s = asString(args[0]);
    int32_t from = nargs > 2 ? args[2].toInt() : 0;
    // A start equal to the length returns null, even when the text sought is empty.
    if (from < 0 || static_cast<uint32_t>(from) >= s->length) return Value();
    // Both as C text. A one-character needle, the usual case, goes through strchr, which finds the
    // same place for less.
    const char* needle = asString(args[1])->chars();
    // A one-character needle goes through strchr. An empty needle goes through strstr, which
    // matches at `from` itself.
    const char* at = needle[0] != '\0' && needle[1] == '\0' ? std::strchr(s->chars() + from, needle[0])
                                                            : std::strstr(s->chars() + from, needle);
    if (!at) return Value();
    // The index counts from the start of the whole string, not from `from`.
    return Value(static_cast<int32_t>(at - s->chars()));
}
Value strCase(Value* args, int (*convert)(int)) {
    std::string s(asString(args[0])->view());
    // Each byte is passed as unsigned char because tolower and toupper are undefined for negative
    // values other than EOF.
    for (char& c : s) c = static_cast<char>(convert(static_cast<unsigned char>(c)));
    return makeString(s);
}
Value strToLower(Thread&, Value* args, int32_t) {
    return strCase(args, ::tolower);
}
Value strToUpper(Thread&, Value* args, int32_t) {
    return strCase(args, ::toupper);
}

// --- tables ---
Value tableRawGet(Thread&, Value* args, int32_t) {
    Value out;
    // rawGet reads without delegation. A missing key raises an error rather than returning null;
    // rawin() is the way to test for a key.
    if (!rawGet(args[0], args[1], out)) raise("the index doesn't exist");
    return out;
}
Value tableRawSet(Thread&, Value* args, int32_t) {
    // A null key is refused before the table is touched. The table itself is returned, so calls
    // can be chained.
    if (args[1].isNull()) raise("null key");
    tableOf(args[0])->set(args[1], args[2]);
    return args[0];
}
Value tableRawDelete(Thread&, Value* args, int32_t) {
    TableObject* t = tableOf(args[0]);
    Value* v = t->find(args[1]);
    // An absent key returns null and leaves the table as it is. Otherwise the removed value is
    // copied out before remove() and returned.
    if (!v) return Value();
    Value old = *v;
    t->remove(args[1]);
    return old;
}
Value rawIn(Thread&, Value* args, int32_t) {
    Value out;
    // Shared by tables, classes and instances through rawGet, so it reports raw presence without
    // delegation.
    return Value::boolean(rawGet(args[0], args[1], out));
}
Value tableClear(Thread&, Value* args, int32_t) {
    tableOf(args[0])->clear();
    return Value();
}

// --- arrays ---
}  // namespace

Value arrayAppend(Thread&, Value* args, int32_t) {
    // Used for both append() and push(). It returns the array itself.
    arrayOf(args[0])->items.push_back(args[1]);
    return args[0];
}

namespace {

Value arrayExtend(Thread&, Value* args, int32_t) {
    // The source items are copied first, so `a.extend(a)` doubles the array. Inserting a vector's
    // own range into itself is not allowed.
    std::vector<Value> copy = arrayOf(args[1])->items;
    auto& items = arrayOf(args[0])->items;
    items.insert(items.end(), copy.begin(), copy.end());
    return args[0];
}
Value arrayPop(Thread&, Value* args, int32_t) {
    auto& items = arrayOf(args[0])->items;
    // Unlike rawget(), pop() and top() raise on an empty array instead of returning null.
    if (items.empty()) raise("empty array");
    Value v = std::move(items.back());
    items.pop_back();
    return v;
}
Value arrayTop(Thread&, Value* args, int32_t) {
    auto& items = arrayOf(args[0])->items;
    if (items.empty()) raise("top() on a empty array");
    return items.back();
}
Value arrayInsert(Thread&, Value* args, int32_t) {
    auto& items = arrayOf(args[0])->items;
    int32_t idx = args[1].toInt();
    // An index equal to the size is allowed here and inserts at the end. remove() below requires
    // the index to be less than the size.
    if (idx < 0 || static_cast<size_t>(idx) > items.size()) raise("index out of range");
    items.insert(items.begin() + idx, args[2]);
    return args[0];
}
Value arrayRemove(Thread&, Value* args, int32_t) {
    auto& items = arrayOf(args[0])->items;
    int32_t idx = args[1].toInt();
    if (idx < 0 || static_cast<size_t>(idx) >= items.size()) raise("idx out of range");
    Value v = std::move(items[static_cast<size_t>(idx)]);
    items.erase(items.begin() + idx);
    return v;
}
Value arrayResize(Thread&, Value* args, int32_t nargs) {
    auto& items = arrayOf(args[0])->items;
    int32_t size = args[1].toInt();
    if (size < 0) raise("negative size");
    // Sizes above 1 << 26 (67108864 items) raise before any allocation is tried.
    if (size > (1 << 26)) raise("out of memory");
    size_t old = items.size();
    items.resize(static_cast<size_t>(size));
    // Only slots added by growing get the fill value. Shrinking drops the tail, and growing
    // without a fill leaves default Values.
    if (nargs > 2)
        for (size_t k = old; k < items.size(); ++k) items[k] = args[2];
    return args[0];
}
Value arrayReverse(Thread&, Value* args, int32_t) {
    auto& items = arrayOf(args[0])->items;
    // Reverses in place and returns null, not the array.
    std::reverse(items.begin(), items.end());
    return Value();
}
Value arraySlice(Thread&, Value* args, int32_t nargs) {
    auto& items = arrayOf(args[0])->items;
    int32_t start, end;
    sliceBounds(args, nargs, static_cast<int32_t>(items.size()), start, end);
    ArrayObject* a = newArray();
    // The new array is held in `result` from the moment it exists, before it is filled.
    Value result(static_cast<Object*>(a));
    // sliceBounds guarantees 0 <= start <= end <= size, so the iterators stay inside the source
    // vector.
    a->items.assign(items.begin() + start, items.begin() + end);
    return result;
}
Value arrayClear(Thread&, Value* args, int32_t) {
    // The old items move into `old` and are released only when the function returns, after the
    // array is already empty.
    std::vector<Value> old = std::move(arrayOf(args[0])->items);
    arrayOf(args[0])->items.clear();
    return Value();
}

}  // namespace

// The sort the interpreter does not run itself (see OP_CALL): without a compare function, or with one
// that is not a plain script function.
Value arraySort(Thread& th, Value* args, int32_t nargs) {
    // `arrayValue` keeps its own reference to the array, so `array` stays usable while the compare
    // function runs.
    Value arrayValue = args[0];
    ArrayObject* array = arrayOf(arrayValue);
    // HeapSorter requires at least two items, so empty and one-item arrays return here untouched.
    if (array->items.size() <= 1) return Value();
    if (nargs > 1) {
        Value cmp = args[1];
        Value root = vmOf(th).rootTable;
        for (HeapSorter sorter(array); !sorter.done();) {
            // The compare function is called with the root table as `this`, and its result is
            // turned into an order by compareAnswer.
            Value r = callWithTwo(th, cmp, root, sorter.first(), sorter.second());
            sorter.resume(compareAnswer(r));
        }
        return Value();
    }
    // Integers alone: equal ones cannot be told apart, so any sort gives the heap sort's result.
    std::vector<Value>& items = array->items;
    // Example: [3, 1, 2] goes through std::sort. [3, 1.0] holds a float, so it takes the heap sort
    // below with the interpreter's own compare().
    if (std::all_of(items.begin(), items.end(), [](const Value& v) { return v.type == Type::Integer; })) {
        std::sort(items.begin(), items.end(), [](const Value& a, const Value& b) { return a.i < b.i; });
        return Value();
    }
    for (HeapSorter sorter(array); !sorter.done();) sorter.resume(compare(th, sorter.first(), sorter.second()));
    return Value();
}

int32_t compareAnswer(const Value& r) {
    // Any number is accepted and turned into an int32_t by toInt. Any other result, such as null
    // or a string, raises.
    if (!r.isNumber()) raise("numeric value expected as return value of the compare function");
    return r.toInt();
}

namespace {

// --- functions ---
Value fnCall(Thread& th, Value* args, int32_t nargs, bool raiseError) {
    // args[0] is the function itself. The rest, starting with the `this` for the call, are passed
    // on, so f.call(env, x) runs f with env as `this` and x as its argument.
    return callValue(th, args[0], args + 1, nargs - 1, raiseError);
}
// call() and pcall() differ only in the raiseError flag passed to callValue; acall() and pacall()
// below do the same.
Value fnCallRaise(Thread& th, Value* args, int32_t nargs) {
    return fnCall(th, args, nargs, true);
}
Value fnPCall(Thread& th, Value* args, int32_t nargs) {
    return fnCall(th, args, nargs, false);
}
Value fnArrayCall(Thread& th, Value* args, bool raiseError) {
    // The array's items are copied into callArgs. The first item becomes `this`, and the call
    // reads its arguments from that copy, which the called code cannot resize.
    std::vector<Value> callArgs = arrayOf(args[1])->items;
    return callValue(th, args[0], callArgs.data(), static_cast<int32_t>(callArgs.size()), raiseError);
}
Value fnACall(Thread& th, Value* args, int32_t) {
    return fnArrayCall(th, args, true);
}
Value fnPACall(Thread& th, Value* args, int32_t) {
    return fnArrayCall(th, args, false);
}
Value fnBindEnv(Thread&, Value* args, int32_t) {
    const Value& env = args[1];
    // Only tables, instances and classes can be bound. Anything else raises before a copy is made.
    if (env.type != Type::Table && env.type != Type::Instance && env.type != Type::Class)
        raise("invalid environment object");
    Value weak(static_cast<Object*>(weakRefOf(env.o)));
    if (args[0].type == Type::Closure) {
        auto* src = static_cast<ClosureObject*>(args[0].o);
        // A new closure over the same proto is made and returned. The original closure keeps its
        // own environment.
        ClosureObject* c = newClosure(src->proto);
        Value result(static_cast<Object*>(c));
        c->outers = src->outers;
        c->defaults = src->defaults;
        c->ownerClass = src->ownerClass;
        c->bindEnvironment(weak);
        return result;
    }
    auto* src = static_cast<NativeClosureObject*>(args[0].o);
    // A new native with the same function and count check is made. Its name is passed empty and
    // then copied from the source in the next step.
    NativeClosureObject* n = newNative(src->fn, "", src->paramsCheck, nullptr);
    Value result(static_cast<Object*>(n));
    n->name = src->name;
    n->typeMasks = src->typeMasks;
    n->outers = src->outers;
    n->env = weak;
    return result;
}
// The bit the original's type checks give each type.
int32_t typeCheckBit(Type t) {
    // Each case maps one Type to its fixed bit. Any Type value not listed gives 0.
    switch (t) {
        case Type::Null:
            return 0x1;
        case Type::Integer:
            return 0x2;
        case Type::Float:
            return 0x4;
        case Type::Bool:
            return 0x8;
        case Type::String:
            return 0x10;
        case Type::Table:
            return 0x20;
        case Type::Array:
            return 0x40;
        case Type::UserData:
            return 0x80;
        case Type::Closure:
            return 0x100;
        case Type::NativeClosure:
            return 0x200;
        case Type::Generator:
            return 0x400;
        case Type::Thread:
            return 0x1000;
        case Type::FuncProto:
            return 0x2000;
        case Type::Class:
            return 0x4000;
        case Type::Instance:
            return 0x8000;
        case Type::WeakRef:
            return 0x10000;
    }
    return 0;
}

// What the original tells of a function: its name, whether it is native, and for a script function
// its source, parameters and whether it takes more; for a native its parameter count check and type
// checks (null without them, -1 for an argument of any type).
Value fnGetInfos(Thread&, Value* args, int32_t) {
    TableObject* t = newTable();
    Value result(static_cast<Object*>(t));
    // The reply is one table. Script closures fill native, name, src, parameters and varargs;
    // natives fill native, name, paramscheck and typecheck.
    if (args[0].type == Type::Closure) {
        FuncProto* p = static_cast<ClosureObject*>(args[0].o)->proto;
        t->set(makeString("native"), Value::boolean(false));
        t->set(makeString("name"), p->name);
        t->set(makeString("src"), p->sourceName);
        ArrayObject* params = newArray();
        Value pv(static_cast<Object*>(params));
        params->items = p->paramNames;
        t->set(makeString("parameters"), pv);
        t->set(makeString("varargs"), Value::boolean(p->varargs));
    } else {
        auto* n = static_cast<NativeClosureObject*>(args[0].o);
        t->set(makeString("native"), Value::boolean(true));
        t->set(makeString("name"), n->name);
        t->set(makeString("paramscheck"), Value(n->paramsCheck));
        Value checks;
        if (!n->typeMasks.empty()) {
            ArrayObject* masks = newArray();
            checks = Value(static_cast<Object*>(masks));
            for (uint32_t m : n->typeMasks) {
                // Bit k of a mask stands for the Type whose value is k and is mapped through
                // typeCheckBit. An empty mask, which accepts any type, stays -1 because no bit is
                // OR-ed in.
                int32_t bits = m ? 0 : -1;
                for (int k = 0; k <= static_cast<int>(Type::FuncProto); ++k)
                    if (m & (1u << k)) bits |= typeCheckBit(static_cast<Type>(k));
                masks->items.push_back(Value(bits));
            }
        }
        // typecheck stays a default (null) Value when the native has no type masks.
        t->set(makeString("typecheck"), checks);
    }
    return result;
}

// --- classes and instances ---
Value classInstance(Thread&, Value* args, int32_t) {
    return Value(static_cast<Object*>(newInstance(static_cast<ClassObject*>(args[0].o))));
}
ClassMember* memberFor(Value* args) {
    auto* cls = static_cast<ClassObject*>(args[0].o);
    // indexOf gives a negative index for a key the class does not have, and that case raises
    // "wrong index".
    int32_t idx = cls->indexOf(args[1]);
    if (idx < 0) raise("wrong index");
    return &cls->members[static_cast<size_t>(idx)];
}
Value classRawSet(Thread& th, Value* args, int32_t) {
    if (args[1].isNull()) raise("null key");
    // A null key is refused here. Otherwise the member is defined through defineClassMember, and
    // the class is returned.
    defineClassMember(th, static_cast<ClassObject*>(args[0].o), args[1], args[2], false, Value());
    return args[0];
}
Value classRawGet(Thread&, Value* args, int32_t) {
    Value out;
    if (!rawGet(args[0], args[1], out)) raise("the index doesn't exist");
    return out;
}
Value classGetAttributes(Thread&, Value* args, int32_t) {
    // A null key reads the class's own attributes. Any other key reads that member's, and an
    // unknown member raises through memberFor.
    if (args[1].isNull()) return static_cast<ClassObject*>(args[0].o)->attributes;
    return memberFor(args)->attributes;
}
Value classSetAttributes(Thread&, Value* args, int32_t) {
    // The same key rule as getattributes picks the slot. The previous attributes are returned
    // after the new ones are stored.
    Value& slot = args[1].isNull() ? static_cast<ClassObject*>(args[0].o)->attributes : memberFor(args)->attributes;
    Value old = slot;
    slot = args[2];
    return old;
}
Value instanceGetClass(Thread&, Value* args, int32_t) {
    return static_cast<InstanceObject*>(args[0].o)->klass;
}

// --- generators, threads, weak references ---
Value generatorStatus(Thread&, Value* args, int32_t) {
    static const char* names[] = {"suspended", "running", "dead"};
    // The generator's state, 0 to 2, indexes the three names directly.
    return makeString(names[static_cast<GeneratorObject*>(args[0].o)->state]);
}
Value threadCall(Thread& th, Value* args, int32_t nargs) {
    std::vector<Value> callArgs(static_cast<size_t>(nargs));
    // The thread object in args[0] is replaced by the root table, which becomes `this`. The
    // remaining arguments keep their places, so nargs values are passed in all.
    callArgs[0] = vmOf(th).rootTable;
    for (int32_t k = 1; k < nargs; ++k) callArgs[static_cast<size_t>(k)] = args[k];
    // `keep` holds its own reference to the thread for as long as callThread runs on it.
    Value keep = args[0];
    return callThread(th, *static_cast<Thread*>(keep.o), callArgs.data(), nargs);
}
Value threadWakeup(Thread& th, Value* args, int32_t nargs) {
    Value keep = args[0];
    // Without a second argument the thread is woken with a default Value.
    return wakeupThread(th, *static_cast<Thread*>(keep.o), nargs > 1 ? args[1] : Value());
}
Value threadStatus(Thread&, Value* args, int32_t) {
    static const char* names[] = {"idle", "running", "suspended"};
    // The thread's status, 0 to 2, indexes these names the same way generatorStatus does.
    return makeString(names[static_cast<Thread*>(args[0].o)->status]);
}
Value weakRefRef(Thread&, Value* args, int32_t) {
    return static_cast<WeakRefObject*>(args[0].o)->get();
}

void install(Vm& vm, std::initializer_list<Type> types, std::initializer_list<NativeDef> methods) {
    Value table(static_cast<Object*>(newTable()));
    addFunctions(table, {methods.begin(), methods.size()});
    // All types in one call share a single table. Integers and floats, and the two closure kinds,
    // therefore answer to the same delegate object.
    for (Type type : types) vm.defaultDelegates[static_cast<int>(type)] = table;
}

}  // namespace

void registerDefaultDelegates(Vm& vm) {
    // Each entry gives a name, a native, a parameter count counting the value itself, and a type
    // mask string or nullptr. A negative count, as for slice with one to three values, sets a
    // minimum rather than an exact count.
    install(vm, {Type::Integer, Type::Float},
            {{"tofloat", numToFloat, 1, nullptr},
             {"tointeger", numToInteger, 1, nullptr},
             {"tostring", anyToString, 1, nullptr},
             {"tochar", numToChar, 1, nullptr},
             {"weakref", anyWeakRef, 1, nullptr}});
    install(vm, {Type::Bool},
            {{"tofloat", numToFloat, 1, nullptr},
             {"tointeger", numToInteger, 1, nullptr},
             {"tostring", anyToString, 1, nullptr},
             {"weakref", anyWeakRef, 1, nullptr}});
    install(vm, {Type::String},
            {{"len", anyLen, 1, nullptr},
             {"tointeger", strToInteger, 1, nullptr},
             {"tofloat", strToFloat, 1, nullptr},
             {"tostring", anyToString, 1, nullptr},
             {"slice", strSlice, -1, "snn"},
             {"find", strFind, -2, "ssn"},
             {"tolower", strToLower, 1, nullptr},
             {"toupper", strToUpper, 1, nullptr},
             {"weakref", anyWeakRef, 1, nullptr}});
    install(vm, {Type::Table},
            {{"len", anyLen, 1, nullptr},
             {"rawget", tableRawGet, 2, nullptr},
             {"rawset", tableRawSet, 3, nullptr},
             {"rawdelete", tableRawDelete, 2, nullptr},
             {"rawin", rawIn, 2, nullptr},
             {"weakref", anyWeakRef, 1, nullptr},
             {"tostring", anyToString, 1, nullptr},
             {"clear", tableClear, 1, nullptr}});
    install(vm, {Type::Array},
            {{"len", anyLen, 1, nullptr},
             {"append", arrayAppend, 2, nullptr},
             {"push", arrayAppend, 2, nullptr},
             {"extend", arrayExtend, 2, "aa"},
             {"pop", arrayPop, 1, nullptr},
             {"top", arrayTop, 1, nullptr},
             {"insert", arrayInsert, 3, "an"},
             {"remove", arrayRemove, 2, "an"},
             {"resize", arrayResize, -2, "an"},
             {"sort", arraySort, -1, "ac"},
             {"reverse", arrayReverse, 1, nullptr},
             {"slice", arraySlice, -1, "ann"},
             {"weakref", anyWeakRef, 1, nullptr},
             {"tostring", anyToString, 1, nullptr},
             {"clear", arrayClear, 1, nullptr}});
    install(vm, {Type::Closure, Type::NativeClosure},
            {{"call", fnCallRaise, -2, nullptr},
             {"pcall", fnPCall, -2, nullptr},
             {"acall", fnACall, 2, "ca"},
             {"pacall", fnPACall, 2, "ca"},
             {"weakref", anyWeakRef, 1, nullptr},
             {"tostring", anyToString, 1, nullptr},
             {"bindenv", fnBindEnv, 2, nullptr},
             {"getinfos", fnGetInfos, 1, nullptr}});
    install(vm, {Type::Class},
            {{"instance", classInstance, 1, nullptr},
             {"getattributes", classGetAttributes, 2, nullptr},
             {"setattributes", classSetAttributes, 3, nullptr},
             {"rawin", rawIn, 2, nullptr},
             {"rawget", classRawGet, 2, nullptr},
             {"rawset", classRawSet, 3, nullptr},
             {"weakref", anyWeakRef, 1, nullptr},
             {"tostring", anyToString, 1, nullptr}});
    install(vm, {Type::Instance},
            {{"getclass", instanceGetClass, 1, nullptr},
             {"rawin", rawIn, 2, nullptr},
             {"weakref", anyWeakRef, 1, nullptr},
             {"tostring", anyToString, 1, nullptr}});
    install(vm, {Type::Generator},
            {{"getstatus", generatorStatus, 1, nullptr},
             {"weakref", anyWeakRef, 1, nullptr},
             {"tostring", anyToString, 1, nullptr}});
    install(vm, {Type::Thread},
            {{"call", threadCall, -1, nullptr},
             {"wakeup", threadWakeup, -1, nullptr},
             {"getstatus", threadStatus, 1, nullptr},
             {"weakref", anyWeakRef, 1, nullptr},
             {"tostring", anyToString, 1, nullptr}});
    // Weak references have their own ref(), which gives back whatever the reference's get() holds,
    // next to the weakref and tostring that every type gets.
    install(
        vm, {Type::WeakRef},
        {{"ref", weakRefRef, 1, nullptr}, {"weakref", anyWeakRef, 1, nullptr}, {"tostring", anyToString, 1, nullptr}});
}

}  // namespace squirrel
