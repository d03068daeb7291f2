// The hash table behind tables, class member indexes and the const table: a chained scatter table
// (see TableObject in objects.h). Its layout, and so the order foreach shows, follows the rules of the
// interpreter the games were written for:
// - a key goes to its main position when that node holds no key; otherwise to the node at the free
//   cursor, linked after the main position, unless the main position's occupant belongs to another
//   chain and sits above the free node, in which case the occupant moves to the free node instead;
// - after each insertion the cursor moves down to the next free node; when it finds none, the node array
//   is rebuilt at once (twice the size when three quarters of the nodes held keys before the insertion,
//   half when at most a quarter did, else the same size), the keys reinserted in node order;
// - a removal rebuilds the array at half its size when at most a quarter of the nodes still hold keys;
// - a copy (`clone`, a derived class's members) is a new table of the same size filled in the source's
//   iteration order.

#include <algorithm>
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
    Node* main = mainPosition(key);
    if (!main->key.isNull()) {
        Node* free = &nodes[firstFree];
        Node* occupantMain = mainPosition(main->key);
        if (main > free && occupantMain != main) {
            // The occupant was put here by another chain: it moves to the free node, keeping its place
            // in that chain.
            Node* before = occupantMain;
            while (before->next != main) before = before->next;
            before->next = free;
            free->key = std::move(main->key);
            free->value = std::move(main->value);
            free->next = main->next;
            main->next = nullptr;
        } else {
            free->next = main->next;
            main->next = free;
            main = free;
        }
    }
    main->key = key;
    for (;;) {
        const Node& cursor = nodes[firstFree];
        if (cursor.key.isNull() && !cursor.next) {
            main->value = value;
            ++count;
            return;
        }
        if (firstFree == 0) break;
        --firstFree;
    }
    // The last free node went: the array is rebuilt with the key in place, then the key gets its value.
    // (`key` and `value` may live in nodes that the rebuild frees.)
    Value keyCopy = key, valueCopy = value;
    rebuild(true);
    *find(keyCopy) = std::move(valueCopy);
}

void TableObject::allocate(uint32_t size) {
    nodes = new Node[size];
    capacity = size;
    firstFree = size - 1;
    count = 0;
}

// Rebuilds the node array, reinserting the keys in node order: twice the size when three quarters of the
// nodes hold counted keys (a key just placed is not counted yet), half when at most a quarter do, else
// the same size, which only `force` asks for.
void TableObject::rebuild(bool force) {
    const uint32_t oldCapacity = capacity;
    const uint32_t size = std::max(capacity, kMinSize);
    const uint32_t used = count;
    uint32_t newSize;
    if (used >= size - size / 4)
        newSize = size * 2;
    else if (used <= size / 4 && size > kMinSize)
        newSize = size / 2;
    else if (force)
        newSize = size;
    else
        return;
    Node* old = nodes;
    allocate(newSize);
    for (uint32_t j = 0; j < oldCapacity; ++j)
        if (!old[j].key.isNull()) insertNew(std::move(old[j].key), std::move(old[j].value));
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
        --count;
        rebuild(false);
        return true;
    }
    return false;
}

void TableObject::clear() {
    Node* old = nodes;
    uint32_t oldCapacity = capacity;
    allocate(oldCapacity > kMinSize ? oldCapacity / 2 : kMinSize);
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
    capacity = count = firstFree = 0;
    reserve(src.capacity);
    for (int32_t i = src.next(0); i >= 0; i = src.next(static_cast<uint32_t>(i) + 1))
        insertNew(src.nodes[i].key, src.nodes[i].value);
}

int32_t TableObject::next(uint32_t from) const {
    for (uint32_t i = from; i < capacity; ++i)
        if (!nodes[i].key.isNull()) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace squirrel
