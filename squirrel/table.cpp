// The hash table behind tables, class member indexes and the const table: open addressing with
// linear probing; interned strings hash by their cached hash and compare by pointer.

#include <cstddef>

#include "squirrel/objects.h"

namespace squirrel {

namespace {

// A tombstone is a null key whose value is the boolean true.
bool isTombstone(const TableObject::Node& n) {
    return n.key.isNull() && n.value.type == Type::Bool;
}

uint32_t hashOf(const Value& key) {
    switch (key.type) {
        case Type::String:
            return asString(key)->hash;
        case Type::Integer:
            return static_cast<uint32_t>(key.i) * 2654435761u;
        case Type::Float: {
            uint32_t bits;
            std::memcpy(&bits, &key.f, 4);
            return bits * 2654435761u + 7;
        }
        case Type::Bool:
            return key.b ? 1u : 2u;
        default: {
            auto p = reinterpret_cast<uintptr_t>(key.o);
            return static_cast<uint32_t>((p >> 4) ^ (p >> 20)) * 2654435761u;
        }
    }
}

}  // namespace

TableObject::~TableObject() {
    delete[] nodes;
}

Value* TableObject::findOther(const Value& key) {
    if (count == 0 || key.isNull()) return nullptr;
    uint32_t mask = capacity - 1;
    uint32_t i = hashOf(key) & mask;
    for (;;) {
        Node& n = nodes[i];
        if (n.key.type == key.type && n.key.same(key)) return &n.value;
        if (n.key.isNull() && !isTombstone(n)) return nullptr;
        i = (i + 1) & mask;
    }
}

void TableObject::set(const Value& key, const Value& value) {
    if (Value* slot = find(key)) {
        *slot = value;
        return;
    }
    insertNew(key, value);
}

void TableObject::insertNew(const Value& key, const Value& value) {
    if ((used + 1) * 4 > capacity * 3) {
        // Grow (or just drop tombstones) and reinsert.
        uint32_t newCap = capacity ? capacity : 4;
        while ((count + 1) * 2 > newCap) newCap *= 2;
        if ((count + 1) * 4 > newCap * 3 / 2) newCap *= 2;
        Node* old = nodes;
        uint32_t oldCap = capacity;
        nodes = new Node[newCap];
        capacity = newCap;
        used = count;
        uint32_t mask = newCap - 1;
        for (uint32_t j = 0; j < oldCap; ++j) {
            if (old[j].key.isNull()) continue;
            uint32_t i = hashOf(old[j].key) & mask;
            while (!nodes[i].key.isNull()) i = (i + 1) & mask;
            nodes[i].key = std::move(old[j].key);
            nodes[i].value = std::move(old[j].value);
        }
        delete[] old;
    }
    uint32_t mask = capacity - 1;
    uint32_t i = hashOf(key) & mask;
    while (!nodes[i].key.isNull()) i = (i + 1) & mask;
    if (!isTombstone(nodes[i])) ++used;
    nodes[i].key = key;
    nodes[i].value = value;
    ++count;
}

bool TableObject::remove(const Value& key) {
    Value* slot = find(key);
    if (!slot) return false;
    Node* n = reinterpret_cast<Node*>(reinterpret_cast<char*>(slot) - offsetof(Node, value));
    Value oldKey = std::move(n->key);
    Value oldValue = std::move(n->value);
    n->key = Value();
    n->value = Value::boolean(true);
    --count;
    return true;
}

void TableObject::clear() {
    Node* old = nodes;
    uint32_t oldCap = capacity;
    nodes = nullptr;
    capacity = count = used = 0;
    // Releasing values may run destructors that look at this table: detach first.
    for (uint32_t j = 0; j < oldCap; ++j) {
        old[j].key.setNull();
        old[j].value.setNull();
    }
    delete[] old;
}

int32_t TableObject::next(uint32_t from) const {
    for (uint32_t i = from; i < capacity; ++i)
        if (!nodes[i].key.isNull()) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace squirrel
