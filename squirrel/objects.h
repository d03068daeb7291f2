#pragma once
// The heap objects behind the reference types: strings, tables, arrays, functions, classes,
// instances, generators, user data and weak references. Threads live in thread.h.

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "squirrel/value.h"

namespace squirrel {

struct Vm;
struct Thread;
struct NativeRecordType;  // squirrel.h

// An interned, immutable byte string with its hash cached; the bytes follow the header.
struct StringObject : Object {
    uint32_t hash;  // the intern table's
    uint32_t length;
    // The index of the class member last found under this name: a guess ClassObject::indexOf checks,
    // which spares the hash lookup while the same name keeps meeting classes of one hierarchy.
    uint32_t memberHint = 0;
    // The hash tables place this string by (see table.cpp), computed when it first becomes a key; 0 until
    // then. A string that never was a key is in no table, and a lookup that uses 0 misses, as it should.
    uint32_t keyHash = 0;
    StringObject* internNext = nullptr;  // chain in the intern table
    // The serial of an instantiated class known to have no member of this name (0: none). Such a class
    // never changes, and serials are never reused, so the answer stays true; it spares the hash lookup
    // for names that go to `_get` / `_set` again and again.
    uint64_t missingFrom = 0;
    StringObject() : Object(Type::String) {}
    const char* chars() const { return reinterpret_cast<const char*>(this + 1); }
    char* chars() { return reinterpret_cast<char*>(this + 1); }
    std::string_view view() const { return {chars(), length}; }
};

inline StringObject* asString(const Value& v) {
    return static_cast<StringObject*>(v.o);
}

// A chained scatter table keyed by values. Every key has a main position (its hash's low bits); a key
// that finds its main position taken goes to a free node, found by a cursor that only moves down from
// the end, and is linked into the chain through its main position (see table.cpp for when a key in the
// way moves instead). Iteration goes up the node array: the order scripts see depends on the hashes and
// the insertion history only, as in the interpreter the games were written for.
struct TableObject : Object {
    struct Node {
        Value key;  // null when the node holds no key
        Value value;
        Node* next = nullptr;  // the chain's next node
    };
    Node* nodes = nullptr;
    uint32_t capacity = 0;   // a power of two, or 0 before the first key
    uint32_t count = 0;      // live keys
    uint32_t firstFree = 0;  // the free cursor: the node a colliding key takes; it only moves down
    Value delegate;          // a table, or null

    TableObject() : Object(Type::Table) {}
    ~TableObject() override;

    // The slot's value, or nullptr. (The string case is inline: it is the one the interpreter meets most.)
    Value* find(const Value& key) { return key.type == Type::String ? findString(asString(key)) : findOther(key); }
    // The fast path for interned-string keys: identity comparison along the chain.
    Value* findString(const StringObject* key) {
        if (count == 0) return nullptr;
        Node* n = &nodes[key->keyHash & (capacity - 1)];
        do {
            if (n->key.o == key && n->key.type == Type::String) return &n->value;
            n = n->next;
        } while (n);
        return nullptr;
    }
    Value* findOther(const Value& key);                    // find() for keys that are not strings
    void set(const Value& key, const Value& value);        // creates or replaces
    void insertNew(const Value& key, const Value& value);  // `key` must be absent and not null
    // Removing rebuilds the table when it has become three quarters empty (a loop removing keys may
    // then see some twice or not at all, as in the original). The value goes to `removed` when given.
    bool remove(const Value& key, Value* removed = nullptr);
    void clear();
    // Room for `expected` keys before the first growth (an empty table allocates on its first key).
    void reserve(uint32_t expected);
    // Iteration: the next live node index at or after `from`, or -1.
    int32_t next(uint32_t from) const;
    // Makes this table, which must be empty, a copy of `src` (not its delegate): a table of its size
    // with its keys inserted in its iteration order (`clone` and a derived class's members).
    void copyFrom(const TableObject& src);

private:
    Node* mainPosition(const Value& key) const;
    Node* claim(const Value& key, Node* main, bool& roomLeft);
    void place(const Value& key, const Value& value, Node* main);
    void relayoutFull();
    void relayout(uint32_t newSize);
    void shrinkAfter(Node& n, Value* removed);
    void allocate(uint32_t size);
};

struct ArrayObject : Object {
    std::vector<Value> items;
    ArrayObject() : Object(Type::Array) {}
};

// Where a local variable lives and between which instructions it is visible.
struct LocalInfo {
    Value name;
    uint32_t startPc;
    uint32_t endPc;
    uint16_t reg;
};

struct LineInfo {
    uint32_t pc;
    int32_t line;
};

// The compiled form of one function.
struct FuncProto : Object {
    std::vector<uint32_t> code;
    std::vector<Value> constants;
    std::vector<Value> protos;  // nested functions
    std::vector<LocalInfo> locals;
    std::vector<LineInfo> lines;
    std::vector<Value> paramNames;  // "this" first
    Value name;                     // a string, or null for an anonymous function
    Value sourceName;
    uint16_t nParams = 1;  // including `this`
    uint16_t nDefaults = 0;
    uint16_t nOuters = 0;
    uint16_t maxRegs = 1;
    bool varargs = false;
    bool generator = false;
    FuncProto() : Object(Type::FuncProto) {}
    int32_t lineAt(uint32_t pc) const;
};

struct ClassObject;

struct ClosureObject : Object {
    FuncProto* proto;
    Value protoRef;
    std::vector<Value> outers;
    std::vector<Value> defaults;
    Value env;  // a weak reference bound by bindenv (see bindEnvironment), or null
    Value ownerClass;
    // The argument count (`this` included) of a call that can push this function's frame as it is:
    // its parameter count, or -1 when every call takes the long way (varargs, a generator, a bound
    // environment). One comparison on the path of every script call.
    int32_t plainArgs;
    explicit ClosureObject(FuncProto* p)
        : Object(Type::Closure), proto(p), protoRef(p), plainArgs(p->varargs || p->generator ? -1 : p->nParams) {}
    void bindEnvironment(Value weakEnv) {
        env = std::move(weakEnv);
        plainArgs = -1;
    }
};

// Native functions get `this` in args[0] and the call's arguments after it.
using NativeFn = Value (*)(Thread& thread, Value* args, int32_t nargs);

struct NativeClosureObject : Object {
    NativeFn fn;
    Value name;
    int32_t paramsCheck = 0;          // >0 exact count, <0 at least -n, 0 any (counts include `this`)
    std::vector<uint32_t> typeMasks;  // per argument (index 0 = this); 0 = any type
    std::vector<Value> outers;
    Value env;
    void* userData = nullptr;  // the embedder's function behind a trampoline
    explicit NativeClosureObject(NativeFn f) : Object(Type::NativeClosure), fn(f) {}
};

struct ClassMember {
    Value value;  // the default of a field, the method, or the static value
    Value attributes;
    enum Kind : uint8_t { Field, Method, Static } kind;
    uint32_t fieldSlot;  // index in an instance's fields (fields only)
};

struct ClassObject : Object {
    Value base;
    TableObject* memberIndex;  // key -> integer index into members
    Value memberIndexRef;
    std::vector<ClassMember> members;
    std::vector<const Object*> memberNames;  // by member index: the name when it is a string, else nullptr
    uint32_t fieldCount = 0;
    std::vector<Value> fieldDefaults;  // fixed at the first instantiation
    // By Metamethod: functions defined under a metamethod's name are kept here, not among the members,
    // so foreach, `in` and lookups do not see them.
    std::vector<Value> metamethods;
    Value attributes;
    Value constructor;
    bool instantiated = false;
    bool locked = false;                   // an instance of it or of a derived class was made: no member may change
    const uint64_t serial = nextSerial();  // unique for the process's lifetime (see StringObject::missingFrom)
    const NativeRecordType* recordType = nullptr;  // the native record each instance carries, if any
    ClassObject();
    int32_t indexOf(const Value& key) {  // -1 when absent
        if (key.type != Type::String) return lookUpIndex(key);
        StringObject* name = asString(key);
        uint32_t hint = name->memberHint;
        if (hint < memberNames.size() && memberNames[hint] == key.o) return static_cast<int32_t>(hint);
        if (name->missingFrom == serial) return -1;
        int32_t idx = lookUpIndex(key);
        if (idx < 0 && instantiated) name->missingFrom = serial;
        return idx;
    }
    int32_t lookUpIndex(const Value& key);  // indexOf without the name's hints

private:
    static uint64_t nextSerial() {
        static uint64_t last = 0;
        return ++last;
    }
};

// An instance's fields follow it in the one allocation newInstance() makes (and freeOne() in memory.cpp
// recycles): their number is fixed once its class has been instantiated.
struct InstanceObject : Object {
    Value klass;
    void* nativeRecord = nullptr;
    const NativeRecordType* recordType = nullptr;  // what nativeRecord is, and how it ends
    const uint32_t fieldCount;
    explicit InstanceObject(uint32_t count) : Object(Type::Instance), fieldCount(count) {}
    ~InstanceObject() override;
    ClassObject* cls() const { return static_cast<ClassObject*>(klass.o); }
    Value* fields() { return reinterpret_cast<Value*>(this + 1); }
    const Value* fields() const { return reinterpret_cast<const Value*>(this + 1); }
};
static_assert(sizeof(InstanceObject) % alignof(Value) == 0);

struct UserDataObject : Object {
    std::vector<uint8_t> bytes;
    void* typeTag = nullptr;
    Value delegate;
    UserDataObject() : Object(Type::UserData) {}
};

// A weak reference: the target is held without counting; the target clears it when it goes.
struct WeakRefObject : Object {
    Type targetType = Type::Null;
    Object* target = nullptr;
    WeakRefObject() : Object(Type::WeakRef) {}
    ~WeakRefObject() override;
    Value get() const {
        if (!target) return Value();
        return Value(target);
    }
};

struct GeneratorObject : Object {
    enum State : uint8_t { Suspended, Running, Dead } state = Suspended;
    Value closure;
    std::vector<Value> registers;  // saved frame: this, params, locals, temporaries
    std::vector<Value> varargs;
    struct SavedTrap {
        uint32_t targetPc;
        int32_t errorReg;
        int32_t topReg;
    };
    std::vector<SavedTrap> traps;  // try blocks open at the yield, relative to the frame
    uint32_t pc = 0;
    GeneratorObject() : Object(Type::Generator) {}
};

}  // namespace squirrel
