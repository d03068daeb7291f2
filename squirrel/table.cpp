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
// Tables that grow and shrink as keys come and go are rebuilt often, so a rebuild is kept cheap: keys and
// values move as raw bytes with no reference counting, a key's string hash is read from the string, and
// node arrays of the smaller sizes are reused rather than allocated.

#include <algorithm>
#include <bit>
#include <cstddef>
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

// Node arrays of the smaller sizes are kept for reuse: a table that grows and shrinks as keys come and
// go (and is rebuilt each time, as the original rebuilds it) then costs no allocation. A kept array's
// keys and values are null and its links cleared. Each size keeps a small stack of arrays, so taking
// and giving back are a few instructions.
class NodeArrays {
public:
    ~NodeArrays() {
        for (size_t s = 0; s < kSizes; ++s)
            for (uint32_t k = 0; k < counts_[s]; ++k) delete[] kept_[s][k];
    }
    TableObject::Node* take(uint32_t size) {
        const uint32_t s = sizeIndex(size);
        if (s < kSizes && counts_[s] != 0) return kept_[s][--counts_[s]];
        return new TableObject::Node[size];
    }
    // `nodes` holds no key or value any more, and no links.
    void give(TableObject::Node* nodes, uint32_t size) {
        const uint32_t s = sizeIndex(size);
        if (s < kSizes && counts_[s] != kKeptPerSize) {
            kept_[s][counts_[s]++] = nodes;
            return;
        }
        delete[] nodes;
    }

private:
    static constexpr uint32_t kSizes = 9;  // 4 to 1024 nodes
    static constexpr uint32_t kKeptPerSize = 16;
    static uint32_t sizeIndex(uint32_t size) {  // sizes are powers of two from 4 up
        return static_cast<uint32_t>(std::countr_zero(size)) - 2;
    }
    TableObject::Node* kept_[kSizes][kKeptPerSize];
    uint32_t counts_[kSizes] = {};
};

thread_local NodeArrays nodeArrays;

// hashOf() with the common case, a string key whose hash is known, inline.
inline uint32_t keyHash(const Value& key) {
    if (key.type == Type::String && asString(key)->keyHash != 0) return asString(key)->keyHash;
    return hashOf(key);
}

// keyHash() of a key that is in a table: a string key's hash was computed when it went in.
inline uint32_t storedKeyHash(const Value& key) {
    if (key.type == Type::String) return asString(key)->keyHash;
    return hashOf(key);
}

// Value::same(), with the common case (an object: a string, most often) first.
inline bool sameKey(const Value& a, const Value& b) {
    return a.type == b.type && (b.isObject() ? a.o == b.o : a.same(b));
}

// Moves a node's key and value into a node that holds neither, leaving nulls behind, without touching
// counts: the two values are copied as the bytes they are (two wide moves instead of four narrow ones).
inline void moveKeyAndValue(TableObject::Node& to, TableObject::Node& from) {
    static_assert(offsetof(TableObject::Node, value) == sizeof(Value));
    std::memcpy(static_cast<void*>(&to.key), static_cast<const void*>(&from.key), 2 * sizeof(Value));
    from.key.type = Type::Null;
    from.value.type = Type::Null;
}

}  // namespace

TableObject::~TableObject() {
    delete[] nodes;
}

inline TableObject::Node* TableObject::mainPosition(const Value& key) const {
    return &nodes[keyHash(key) & (capacity - 1)];
}

Value* TableObject::findOther(const Value& key) {
    if (count == 0 || key.isNull()) return nullptr;
    for (Node* n = mainPosition(key); n; n = n->next)
        if (n->key.same(key)) return &n->value;
    return nullptr;
}

// Puts a copy of an absent key where it goes (`main` is its main position), moving a key in the way when
// it must (see the file's header), and moves the free cursor on. Returns the key's node; `roomLeft` is
// false when no free node is left. (The cursor's node is always free between insertions, so the cursor
// only moves when that node is the one taken.)
inline TableObject::Node* TableObject::claim(const Value& key, Node* main, bool& roomLeft) {
    Node* const free = &nodes[firstFree];
    Node* taken = main;
    if (!main->key.isNull()) {
        Node* occupantMain = &nodes[storedKeyHash(main->key) & (capacity - 1)];
        if (main > free && occupantMain != main) {
            // The occupant was put here by another chain: it moves to the free node, keeping its place
            // in that chain.
            Node* before = occupantMain;
            while (before->next != main) before = before->next;
            before->next = free;
            moveKeyAndValue(*free, *main);
            free->next = main->next;
            main->next = nullptr;
        } else {
            free->next = main->next;
            main->next = free;
            taken = free;
        }
        main = free;  // the node taken, for the cursor
    }
    copyToUnreferenced(taken->key, key);
    roomLeft = true;
    if (main != free) return taken;
    do {
        if (firstFree == 0) {
            roomLeft = false;
            return taken;
        }
        --firstFree;
    } while (!nodes[firstFree].key.isNull() || nodes[firstFree].next);
    return taken;
}

// Puts an absent key and its value in the table (`main` is the key's main position), rebuilding it
// when that took the last free node.
inline void TableObject::place(const Value& key, const Value& value, Node* main) {
    bool roomLeft;
    Node* placed = claim(key, main, roomLeft);
    copyToUnreferenced(placed->value, value);
    if (!roomLeft) [[unlikely]]
        relayoutFull();
    ++count;
}

void TableObject::insertNew(const Value& key, const Value& value) {
    if (capacity == 0) [[unlikely]]
        allocate(kMinSize);
    place(key, value, mainPosition(key));
}

// find() and, for an absent key, insertNew() in one walk.
void TableObject::set(const Value& key, const Value& value) {
    if (capacity == 0) [[unlikely]]
        allocate(kMinSize);
    Node* main = mainPosition(key);
    for (Node* n = main; n; n = n->next) {
        if (sameKey(n->key, key)) {
            n->value = value;
            return;
        }
    }
    place(key, value, main);
}

// The last free node was just taken by a key not counted yet: the array is rebuilt at twice the size when
// three quarters of the nodes hold counted keys, half when at most a quarter do, else the same size.
[[gnu::noinline]] void TableObject::relayoutFull() {
    const uint32_t size = capacity;
    if (count >= size - size / 4)
        relayout(size * 2);
    else if (count <= size / 4 && size > kMinSize)
        relayout(size / 2);
    else
        relayout(size);
}

inline void TableObject::allocate(uint32_t size) {
    nodes = nodeArrays.take(size);
    capacity = size;
    firstFree = size - 1;
    count = 0;
}

// Rebuilds the node array at `newSize` nodes, reinserting the keys in node order (its count stays).
void TableObject::relayout(uint32_t newSize) {
    const uint32_t oldCapacity = capacity;
    const uint32_t keys = count;
    Node* old = nodes;
    allocate(newSize);
    // Keys and values move over as they are, with no count changes, each placed as claim() places a key
    // (spelled out here with the cursor in a local: this runs for every key at each growth and shrink).
    // A rebuilt array has room for them all: its cursor does not run out while they go in.
    Node* const fresh = nodes;
    const uint32_t mask = capacity - 1;
    Node* cursor = &fresh[firstFree];
    auto moveOver = [&](Node* from) {
        from->next = nullptr;
        if (from->key.isNull()) return;
        Node* main = &fresh[storedKeyHash(from->key) & mask];
        Node* taken = main;
        if (!main->key.isNull()) {
            Node* occupantMain = &fresh[storedKeyHash(main->key) & mask];
            if (main > cursor && occupantMain != main) {
                Node* before = occupantMain;
                while (before->next != main) before = before->next;
                before->next = cursor;
                moveKeyAndValue(*cursor, *main);
                cursor->next = main->next;
                main->next = nullptr;
            } else {
                cursor->next = main->next;
                main->next = cursor;
                taken = cursor;
            }
            main = cursor;
        }
        moveKeyAndValue(*taken, *from);
        if (main == cursor)
            while (cursor != fresh && (!cursor->key.isNull() || cursor->next)) --cursor;
    };
    // Two nodes a round (sizes are even): a shrink visits mostly empty nodes, and this halves the counting.
    for (Node *from = old, *end = old + oldCapacity; from != end; from += 2) {
        moveOver(from);
        moveOver(from + 1);
    }
    firstFree = static_cast<uint32_t>(cursor - fresh);
    count = keys;
    nodeArrays.give(old, oldCapacity);
}

void TableObject::reserve(uint32_t expected) {
    uint32_t size = kMinSize;
    while (size < expected) size *= 2;
    allocate(size);
}

bool TableObject::remove(const Value& key, Value* removed) {
    if (count == 0 || key.isNull()) return false;
    Node* n = mainPosition(key);
    Node* before = nullptr;
    while (!sameKey(n->key, key)) {
        before = n;
        n = n->next;
        if (!n) return false;
    }
    // A node away from its main position leaves its chain; the main position's node keeps the chain.
    if (before) {
        before->next = n->next;
        n->next = nullptr;
    }
    --count;
    if (count <= capacity / 4 && capacity > kMinSize) [[unlikely]] {
        shrinkAfter(*n, removed);
        return true;
    }
    // Released once the table is consistent: a destructor may look at it.
    Value oldKey = std::move(n->key);
    if (removed)
        *removed = std::move(n->value);
    else
        Value(std::move(n->value));
    return true;
}

// remove() of the key in `n` (already unlinked and uncounted) when it leaves the table three quarters
// empty: the key and value leave, the table is rebuilt at half its size, then they are released.
[[gnu::noinline]] void TableObject::shrinkAfter(Node& n, Value* removed) {
    Value oldKey = std::move(n.key);
    Value oldValue = std::move(n.value);
    relayout(capacity / 2);
    if (removed) *removed = std::move(oldValue);
}

void TableObject::clear() {
    Node* old = nodes;
    uint32_t oldCapacity = capacity;
    allocate(oldCapacity > kMinSize ? oldCapacity / 2 : kMinSize);
    // Releasing values may run destructors that look at this table: detach first.
    for (uint32_t j = 0; j < oldCapacity; ++j) {
        old[j].key.setNull();
        old[j].value.setNull();
        old[j].next = nullptr;
    }
    if (old) nodeArrays.give(old, oldCapacity);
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
