#pragma once
// The tagged value every register, slot and constant holds: a one-byte type and a 4- or 8-byte payload
// (32-bit integers and floats, or a reference-counted object). Copying a value adjusts the object's count;
// an object whose count reaches zero is destroyed (see memory.cpp).

#include <cstdint>
#include <utility>

#include "squirrel/squirrel.h"

namespace squirrel {

enum class Type : uint8_t {
    Null,
    Integer,
    Float,
    Bool,
    // Everything from here on is a heap object.
    String,
    Table,
    Array,
    Closure,
    NativeClosure,
    Class,
    Instance,
    Generator,
    UserData,
    Thread,
    WeakRef,
    FuncProto,
};

struct Object;
void destroyObject(Object* object);

struct Object {
    uint32_t refCount = 0;
    Type type;
    uint8_t gcMark = 0;
    Object* gcPrev = nullptr;  // collectable objects are linked for the cycle collector
    Object* gcNext = nullptr;
    struct WeakRefObject* weakRef = nullptr;  // the one weak reference pointing here, if any
    explicit Object(Type t) : type(t) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
};

inline void retain(Object* o) {
    ++o->refCount;
}
inline void release(Object* o) {
    if (--o->refCount == 0) destroyObject(o);
}

struct Value {
    Type type = Type::Null;
    union {
        int32_t i;
        float f;
        bool b;
        Object* o;
    };

    Value() : o(nullptr) {}
    Value(int32_t v) : type(Type::Integer), o(nullptr) { i = v; }
    Value(float v) : type(Type::Float), o(nullptr) { f = v; }
    static Value boolean(bool v) {
        Value r;
        r.type = Type::Bool;
        r.b = v;
        return r;
    }
    explicit Value(Object* obj) : type(obj->type), o(obj) { retain(obj); }
    Value(const Value& other) : type(other.type), o(other.o) {
        if (isObject()) retain(o);
    }
    Value(Value&& other) noexcept : type(other.type), o(other.o) { other.type = Type::Null; }
    ~Value() {
        if (isObject()) release(o);
    }
    Value& operator=(const Value& other) {
        if (other.isObject()) retain(other.o);
        Type oldType = type;
        Object* old = o;
        type = other.type;
        o = other.o;
        if (oldType >= Type::String) release(old);
        return *this;
    }
    [[gnu::always_inline]] Value& operator=(Value&& other) noexcept {
        if (this != &other) moveFrom(other);
        return *this;
    }
    // Move assignment from a value known to be held elsewhere (no test for moving onto itself).
    [[gnu::always_inline]] void moveFrom(Value& other) noexcept {
        Type oldType = type;
        Object* old = o;
        type = other.type;
        o = other.o;
        other.type = Type::Null;
        if (oldType >= Type::String) release(old);
    }
    void setNull() {
        if (isObject()) {
            Object* old = o;
            type = Type::Null;
            release(old);
        }
        type = Type::Null;
    }
    // Overwrite with a scalar without building a temporary.
    void setInt(int32_t v) {
        if (isObject()) release(o);
        type = Type::Integer;
        i = v;
    }
    void setFloat(float v) {
        if (isObject()) release(o);
        type = Type::Float;
        f = v;
    }
    void setBool(bool v) {
        if (isObject()) release(o);
        type = Type::Bool;
        b = v;
    }
    bool isObject() const { return type >= Type::String; }
    bool isNull() const { return type == Type::Null; }
    bool isNumber() const { return type == Type::Integer || type == Type::Float; }
    float toFloat() const { return type == Type::Integer ? static_cast<float>(i) : f; }
    int32_t toInt() const { return type == Type::Integer ? i : floatToInteger(f); }
    // Raw identity: same type and same payload.
    bool same(const Value& other) const {
        if (type != other.type) return false;
        switch (type) {
            case Type::Null:
                return true;
            case Type::Integer:
                return i == other.i;
            case Type::Float:
                return f == other.f;
            case Type::Bool:
                return b == other.b;
            default:
                return o == other.o;
        }
    }
};

// Moves n values to `to`, leaving nulls behind, where the destination slots hold no references (nulls
// or scalars left behind): no reference count changes, nothing to release.
inline void moveToUnreferenced(Value* to, Value* from, int32_t n) {
    for (int32_t k = 0; k < n; ++k) {
        to[k].type = from[k].type;
        to[k].o = from[k].o;
        from[k].type = Type::Null;
    }
}

// Copies `from` into `to`, a slot that holds no reference (null or a scalar left behind).
inline void copyToUnreferenced(Value& to, const Value& from) {
    if (from.isObject()) retain(from.o);
    to.type = from.type;
    to.o = from.o;
}

// The name `typeof` gives a value of this type.
const char* typeName(Type type);

}  // namespace squirrel
