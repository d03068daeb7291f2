// Object lifetime: creation, interning of strings, destruction when the last reference goes
// (iterative, so long chains of objects never deepen the C++ stack), and the list of collectable
// objects that the cycle collector walks.

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_set>

#include "squirrel/squirrel.h"
#include "squirrel/vm.h"

namespace squirrel {

namespace {

struct InternTable {
    StringObject** buckets = nullptr;
    uint32_t capacity = 0;
    uint32_t count = 0;
};
InternTable interned;

// The memory of freed instances with few fields, kept for the next instance of that size: vector
// arithmetic makes and frees an instance per operation, which then costs no allocator call.
class RecycledInstances {
public:
    ~RecycledInstances() {
        for (void*& head : heads_) {
            while (head) {
                void* next = *static_cast<void**>(head);
                ::operator delete(head);
                head = next;
            }
        }
    }
    void* take(uint32_t fieldCount) {
        if (fieldCount >= kSizes || !heads_[fieldCount]) return ::operator new(bytes(fieldCount));
        void* block = heads_[fieldCount];
        heads_[fieldCount] = *static_cast<void**>(block);
        --counts_[fieldCount];
        return block;
    }
    void give(void* block, uint32_t fieldCount) {
        if (fieldCount >= kSizes || counts_[fieldCount] >= kKeptPerSize) {
            ::operator delete(block);
            return;
        }
        *static_cast<void**>(block) = heads_[fieldCount];
        heads_[fieldCount] = block;
        ++counts_[fieldCount];
    }

private:
    static size_t bytes(uint32_t fieldCount) { return sizeof(InstanceObject) + fieldCount * sizeof(Value); }
    static constexpr uint32_t kSizes = 8;
    static constexpr uint32_t kKeptPerSize = 256;
    void* heads_[kSizes] = {};
    uint32_t counts_[kSizes] = {};
};
RecycledInstances recycledInstances;

// Sentinel of the doubly linked list of collectable objects.
struct GcHead : Object {
    GcHead() : Object(Type::Null) { gcPrev = gcNext = this; }
};
GcHead& gcList() {
    static GcHead head;
    return head;
}

bool destroying = false;
std::vector<Object*> pendingDestroy;

// Every new string is hashed once, as it is interned, for the intern table only: the hash tables use
// another hash (StringObject::keyHash), computed when a string first becomes a key, because most strings
// a script builds never do. Short strings get a byte-wise FNV-1a hash. Longer strings, which scripts
// build up piece by piece, are hashed eight bytes a step: each word is folded in by a multiplication
// whose high half is mixed back down, the last word overlapping the one before it, and a final round
// spreads every bit over the low bits that pick a bucket.
constexpr size_t kLongString = 16;

uint32_t shortStringHash(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

uint64_t loadWord(const char* p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

uint32_t longStringHash(std::string_view s) {
    constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    auto mix = [](uint64_t h, uint64_t word) {
        h = (h ^ word) * kMultiplier;
        return h ^ (h >> 32);
    };
    const char* p = s.data();
    const size_t n = s.size();
    uint64_t h = mix(0, n);
    for (size_t at = 0; at + 8 < n; at += 8) h = mix(h, loadWord(p + at));
    h = mix(h, loadWord(p + n - 8));
    h = mix(h, h >> 29);
    return static_cast<uint32_t>(h ^ (h >> 32));
}

uint32_t hashBytes(std::string_view s) {
    return s.size() > kLongString ? longStringHash(s) : shortStringHash(s);
}

void growInterned() {
    uint32_t newCap = interned.capacity ? interned.capacity * 2 : 1024;
    auto** nb = static_cast<StringObject**>(std::calloc(newCap, sizeof(StringObject*)));
    if (!nb) throw std::bad_alloc();
    for (uint32_t i = 0; i < interned.capacity; ++i) {
        StringObject* s = interned.buckets[i];
        while (s) {
            StringObject* next = s->internNext;
            uint32_t b = s->hash & (newCap - 1);
            s->internNext = nb[b];
            nb[b] = s;
            s = next;
        }
    }
    std::free(interned.buckets);
    interned.buckets = nb;
    interned.capacity = newCap;
}

void unintern(StringObject* s) {
    StringObject** link = &interned.buckets[s->hash & (interned.capacity - 1)];
    while (*link != s) link = &(*link)->internNext;
    *link = s->internNext;
    --interned.count;
}

// The collectable objects freed while a collection runs (see collectGarbage()), when it asks.
std::unordered_set<const Object*>* freedLog = nullptr;

void freeOne(Object* o) {
    if (freedLog && o->gcNext) freedLog->insert(o);
    if (o->weakRef) {
        o->weakRef->target = nullptr;
        o->weakRef->targetType = Type::Null;
        o->weakRef = nullptr;
    }
    if (o->gcNext) {
        o->gcPrev->gcNext = o->gcNext;
        o->gcNext->gcPrev = o->gcPrev;
        o->gcNext = o->gcPrev = nullptr;
    }
    if (o->type == Type::String) {
        auto* s = static_cast<StringObject*>(o);
        unintern(s);
        s->~StringObject();
        ::operator delete(s);
        return;
    }
    if (o->type == Type::Instance) {
        auto* inst = static_cast<InstanceObject*>(o);
        uint32_t fieldCount = inst->fieldCount;
        inst->~InstanceObject();
        recycledInstances.give(inst, fieldCount);
        return;
    }
    delete o;
}

}  // namespace

void destroyObject(Object* o) {
    if (destroying) {
        pendingDestroy.push_back(o);
        return;
    }
    destroying = true;
    freeOne(o);
    while (!pendingDestroy.empty()) {
        Object* next = pendingDestroy.back();
        pendingDestroy.pop_back();
        freeOne(next);
    }
    destroying = false;
}

Value makeString(std::string_view text) {
    uint32_t h = hashBytes(text);
    if (interned.capacity) {
        for (StringObject* s = interned.buckets[h & (interned.capacity - 1)]; s; s = s->internNext) {
            if (s->hash == h && s->length == text.size() && std::memcmp(s->chars(), text.data(), text.size()) == 0)
                return Value(s);
        }
    }
    if (interned.count >= interned.capacity) growInterned();
    void* mem = ::operator new(sizeof(StringObject) + text.size() + 1);
    auto* s = new (mem) StringObject();
    s->hash = h;
    s->length = static_cast<uint32_t>(text.size());
    std::memcpy(s->chars(), text.data(), text.size());
    s->chars()[text.size()] = 0;
    uint32_t b = h & (interned.capacity - 1);
    s->internNext = interned.buckets[b];
    interned.buckets[b] = s;
    ++interned.count;
    return Value(static_cast<Object*>(s));
}

void trackCollectable(Object* o) {
    GcHead& head = gcList();
    o->gcNext = head.gcNext;
    o->gcPrev = &head;
    head.gcNext->gcPrev = o;
    head.gcNext = o;
}

TableObject* newTable(uint32_t capacity) {
    auto* t = new TableObject();
    if (capacity) t->reserve(capacity);
    trackCollectable(t);
    return t;
}

ArrayObject* newArray(uint32_t size) {
    auto* a = new ArrayObject();
    a->items.resize(size);
    trackCollectable(a);
    return a;
}

ClassObject::ClassObject() : Object(Type::Class) {
    memberIndex = newTable();
    memberIndexRef = Value(memberIndex);
    metamethods.resize(static_cast<size_t>(Metamethod::Count));
}

int32_t ClassObject::lookUpIndex(const Value& key) {
    Value* v = memberIndex->find(key);
    if (!v) return -1;
    if (key.type == Type::String) asString(key)->memberHint = static_cast<uint32_t>(v->i);
    return v->i;
}

ClassObject* newClass() {
    auto* c = new ClassObject();
    trackCollectable(c);
    return c;
}

ClosureObject* newClosure(FuncProto* proto) {
    auto* c = new ClosureObject(proto);
    trackCollectable(c);
    return c;
}

NativeClosureObject* newNative(NativeFn fn, const char* name, int32_t paramsCheck, const char* typeMask) {
    auto* n = new NativeClosureObject(fn);
    n->name = makeString(name);
    n->paramsCheck = paramsCheck;
    // Type mask letters, one group per argument: o null, i integer, f float, n number, s string,
    // t table, a array, c function, x instance, y class, b bool, g generator, v thread, w weakref,
    // u userdata, . any; '|' joins alternatives.
    if (typeMask) {
        uint32_t mask = 0;
        auto bit = [](Type t) { return 1u << static_cast<int>(t); };
        for (const char* p = typeMask;; ++p) {
            char c = *p;
            if (c == '|') continue;
            switch (c) {
                case 'o':
                    mask |= bit(Type::Null);
                    break;
                case 'i':
                    mask |= bit(Type::Integer);
                    break;
                case 'f':
                    mask |= bit(Type::Float);
                    break;
                case 'n':
                    mask |= bit(Type::Integer) | bit(Type::Float);
                    break;
                case 's':
                    mask |= bit(Type::String);
                    break;
                case 't':
                    mask |= bit(Type::Table);
                    break;
                case 'a':
                    mask |= bit(Type::Array);
                    break;
                case 'c':
                    mask |= bit(Type::Closure) | bit(Type::NativeClosure);
                    break;
                case 'x':
                    mask |= bit(Type::Instance);
                    break;
                case 'y':
                    mask |= bit(Type::Class);
                    break;
                case 'b':
                    mask |= bit(Type::Bool);
                    break;
                case 'g':
                    mask |= bit(Type::Generator);
                    break;
                case 'v':
                    mask |= bit(Type::Thread);
                    break;
                case 'w':
                    mask |= bit(Type::WeakRef);
                    break;
                case 'u':
                    mask |= bit(Type::UserData);
                    break;
                case '.':
                    mask = 0xFFFFFFFFu;
                    break;
                default:
                    break;
            }
            if (c == 0 || (p[1] != '|' && c != '|')) {
                n->typeMasks.push_back(mask == 0xFFFFFFFFu ? 0 : mask);
                mask = 0;
                if (c == 0 || p[1] == 0) break;
            }
        }
    }
    trackCollectable(n);
    return n;
}

namespace {

// Gives a new instance its record of `type`: zeroed, then made by the type's constructor. When that
// fails, the instance goes too. Kept out of newInstance(), whose common case, a script class, has no
// record.
[[gnu::noinline]] void attachNativeRecord(InstanceObject* inst, const NativeRecordType& type) {
    void* record = std::calloc(1, std::max<uint32_t>(type.size, 1));
    try {
        if (!record) throw std::bad_alloc();
        if (type.construct) type.construct(record);
    } catch (...) {
        std::free(record);
        const uint32_t fieldCount = inst->fieldCount;
        inst->~InstanceObject();
        recycledInstances.give(inst, fieldCount);
        throw;
    }
    inst->nativeRecord = record;
    inst->recordType = &type;
}

}  // namespace

InstanceObject* newInstance(ClassObject* cls) {
    if (!cls->instantiated) {
        cls->fieldDefaults.assign(cls->fieldCount, Value());
        for (const ClassMember& m : cls->members)
            if (m.kind == ClassMember::Field) cls->fieldDefaults[m.fieldSlot] = m.value;
    }
    uint32_t count = cls->fieldCount;
    void* mem = recycledInstances.take(count);
    auto* inst = new (mem) InstanceObject(count);
    std::uninitialized_copy_n(cls->fieldDefaults.data(), count, inst->fields());
    inst->klass = Value(static_cast<Object*>(cls));
    if (cls->recordType) [[unlikely]]
        attachNativeRecord(inst, *cls->recordType);
    cls->instantiated = true;
    for (ClassObject* c = cls; c && !c->locked;
         c = c->base.type == Type::Class ? static_cast<ClassObject*>(c->base.o) : nullptr)
        c->locked = true;
    trackCollectable(inst);
    return inst;
}

InstanceObject::~InstanceObject() {
    std::destroy_n(fields(), fieldCount);
    if (nativeRecord) {
        if (recordType->destroy) recordType->destroy(nativeRecord);
        std::free(nativeRecord);
    }
}

WeakRefObject* weakRefOf(Object* target) {
    if (target->weakRef) return target->weakRef;
    auto* w = new WeakRefObject();
    w->target = target;
    w->targetType = target->type;
    target->weakRef = w;
    return w;
}

WeakRefObject::~WeakRefObject() {
    if (target) target->weakRef = nullptr;
}

GeneratorObject* newGenerator() {
    auto* g = new GeneratorObject();
    trackCollectable(g);
    return g;
}

Thread* newThread(Vm* vm, int32_t stackSize) {
    auto* t = new Thread(vm, stackSize);
    trackCollectable(t);
    return t;
}

void* mapZeroedPages(size_t bytes) {
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    return pages;
}

void unmapPages(void* pages, size_t bytes) {
    munmap(pages, bytes);
}

FrameStack::FrameStack(size_t capacity)
    : data_(static_cast<Frame*>(mapZeroedPages(capacity * sizeof(Frame)))), end_(data_), capacity_(capacity) {}

FrameStack::~FrameStack() {
    unmapPages(data_, capacity_ * sizeof(Frame));
}

Thread::Thread(Vm* v, int32_t size) : Object(Type::Thread), vm(v), stackSize(size), frames(static_cast<size_t>(size)) {
    // An all-zero Value is null.
    stack = static_cast<Value*>(mapZeroedPages(static_cast<size_t>(size) * sizeof(Value)));
}

Thread::~Thread() {
    for (int32_t i = 0; i < highWater && i < stackSize; ++i) stack[i].setNull();
    unmapPages(stack, static_cast<size_t>(stackSize) * sizeof(Value));
}

void logFreedCollectables(std::unordered_set<const Object*>* log) {
    freedLog = log;
}

Object* gcListHead() {
    return &gcList();
}

}  // namespace squirrel
