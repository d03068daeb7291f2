// The hash table behind tables, class member indexes and the const table: a chained scatter table
// (see TableObject in objects.h). Its layout, and so the order foreach shows, follows from three rules:
// a key goes to its main position when that node holds no key; otherwise to the highest free node
// below the free cursor, linked after the main position, unless the main position's occupant belongs
// to another chain, which then moves to the free node instead; and the node array is rebuilt (doubled
// when three quarters are used) only when the cursor finds no free node.

#include <cstring>
#include <string_view>

#include "squirrel/objects.h"

namespace squirrel {

namespace {

constexpr uint32_t kMinSize = 4;

// The string hash of the interpreter the games were written for, which with the rules above gives the
// order foreach shows. It starts from the length and takes in every byte of strings up to 31 bytes long;
// of longer ones every step-th byte from the first, the step growing with the length.
uint32_t stringKeyHash(std::string_view s) {
    const size_t step = (s.size() >> 5) | 1;
    auto h = static_cast<uint32_t>(s.size());
    for (size_t at = 0, left = s.size(); left >= step; at += step, left -= step)
        h ^= (h << 5) + (h >> 2) + static_cast<unsigned char>(s[at]);
    return h;
}

// Integers hash to themselves, so small integer keys sit in ascending order.
uint32_t hashOf(const Value& key) {
    switch (key.type) {
        case Type::String: {
            StringObject* s = asString(key);
            // Computed when the string first needs it (again each time for a string whose hash is 0: harmless).
            if (s->keyHash == 0) s->keyHash = stringKeyHash(s->view());
            return s->keyHash;
        }
        case Type::Integer:
            return static_cast<uint32_t>(key.i);
        case Type::Float: {
            const float f = key.f == 0.0f ? 0.0f : key.f;  // -0.0 is the key 0.0
            uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            bits *= 2654435761u;  // round numbers differ only in their high bits
            return bits ^ (bits >> 16);
        }
        case Type::Bool:
            return key.b ? 1u : 0u;
        default: {
            const auto p = reinterpret_cast<uintptr_t>(key.o);
            return static_cast<uint32_t>(p >> 4);  // objects are at least 16-byte aligned
        }
    }
}

}  // namespace

TableObject::~TableObject() {
    delete[] nodes;
}

TableObject::Node* TableObject::mainPosition(const Value& key) const {
    return &nodes[hashOf(key) & (capacity - 1)];
}

Value* TableObject::findOther(const Value& key) {
    if (count == 0 || key.isNull()) return nullptr;
    for (Node* n = mainPosition(key); n; n = n->next)
        if (n->key.same(key)) return &n->value;
    return nullptr;
}

void TableObject::set(const Value& key, const Value& value) {
    if (Value* slot = find(key)) {
        *slot = value;
        return;
    }
    insertNew(key, value);
}

void TableObject::insertNew(const Value& key, const Value& value) {
    if (capacity == 0) allocate(kMinSize);
    if (place(key, value)) return;
    // `key` or `value` may live in a node that the rebuild frees.
    Value keyCopy = key;
    Value valueCopy = value;
    rehash();
    place(std::move(keyCopy), std::move(valueCopy));
}

TableObject::Node* TableObject::takeFree() {
    while (lastFree > 0) {
        Node* n = &nodes[--lastFree];
        // A keyless node with a successor is the head of a chain whose first key went: not free.
        if (n->key.isNull() && !n->next) return n;
    }
    return nullptr;
}

// Puts an absent key into the table; false (and nothing changed) when it needs a free node and none is left.
template <typename K, typename V>
bool TableObject::place(K&& key, V&& value) {
    Node* main = mainPosition(key);
    if (main->key.isNull()) {
        // Taken as it is: a chain of this main position may still hang off the node.
        main->key = std::forward<K>(key);
        main->value = std::forward<V>(value);
        ++count;
        return true;
    }
    Node* free = takeFree();
    if (!free) return false;
    Node* occupantMain = mainPosition(main->key);
    if (occupantMain == main) {
        free->key = std::forward<K>(key);
        free->value = std::forward<V>(value);
        free->next = main->next;
        main->next = free;
    } else {
        // The occupant was put here by another chain: it moves to the free node, keeping its place in that chain.
        Node* before = occupantMain;
        while (before->next != main) before = before->next;
        before->next = free;
        free->key = std::move(main->key);
        free->value = std::move(main->value);
        free->next = main->next;
        main->key = std::forward<K>(key);
        main->value = std::forward<V>(value);
        main->next = nullptr;
    }
    ++count;
    return true;
}

void TableObject::allocate(uint32_t size) {
    nodes = new Node[size];
    capacity = size;
    lastFree = size;
    count = 0;
}

// Rebuilds the node array, reinserting the keys in node order: twice the size when three quarters of the
// nodes hold keys, else the same size, or smaller when at most a quarter do (nodes freed by removals above
// the free cursor are only found again this way).
void TableObject::rehash() {
    uint32_t size = capacity;
    if ((count + 1) * 4 > capacity * 3) {
        size *= 2;
    } else {
        while (size > kMinSize && (count + 1) * 4 <= size) size /= 2;
    }
    Node* old = nodes;
    const uint32_t oldCapacity = capacity;
    allocate(size);
    for (uint32_t j = 0; j < oldCapacity; ++j)
        if (!old[j].key.isNull()) place(std::move(old[j].key), std::move(old[j].value));
    delete[] old;
}

void TableObject::reserve(uint32_t expected) {
    uint32_t size = kMinSize;
    while (size < expected) size *= 2;
    allocate(size);
}

bool TableObject::remove(const Value& key) {
    if (count == 0 || key.isNull()) return false;
    Node* main = mainPosition(key);
    for (Node *n = main, *before = nullptr; n; before = n, n = n->next) {
        if (!n->key.same(key)) continue;
        // A node away from its main position leaves its chain; the main position's node keeps the chain.
        if (before) {
            before->next = n->next;
            n->next = nullptr;
        }
        // Released once the table is consistent: a destructor may look at it.
        Value oldKey = std::move(n->key);
        Value oldValue = std::move(n->value);
        // With no key left every node is free again.
        if (--count == 0) lastFree = capacity;
        return true;
    }
    return false;
}

void TableObject::clear() {
    Node* old = nodes;
    uint32_t oldCapacity = capacity;
    nodes = nullptr;
    capacity = count = lastFree = 0;
    // Releasing values may run destructors that look at this table: detach first.
    for (uint32_t j = 0; j < oldCapacity; ++j) {
        old[j].key.setNull();
        old[j].value.setNull();
    }
    delete[] old;
}

void TableObject::copyFrom(const TableObject& src) {
    delete[] nodes;
    nodes = nullptr;
    capacity = count = lastFree = 0;
    if (src.capacity == 0) return;
    allocate(src.capacity);
    for (uint32_t j = 0; j < src.capacity; ++j) {
        nodes[j].key = src.nodes[j].key;
        nodes[j].value = src.nodes[j].value;
        nodes[j].next = src.nodes[j].next ? nodes + (src.nodes[j].next - src.nodes) : nullptr;
    }
    count = src.count;
    lastFree = src.lastFree;
}

int32_t TableObject::next(uint32_t from) const {
    for (uint32_t i = from; i < capacity; ++i)
        if (!nodes[i].key.isNull()) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace squirrel
