// The hash table behind tables and class members: random operations checked against a std::unordered_map,
// shrinking, copies, and the iteration orders recorded from the interpreter the games were written for.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "squirrel/objects.h"
#include "squirrel/vm.h"
#include "tests/support/test_cases.h"

namespace {

using squirrel::TableObject;
using squirrel::Type;
using squirrel::Value;

// A key as the model sees it: its type and payload (-0.0 is the same key as 0.0).
struct ModelKey {
    Type type;
    uint64_t bits;
    bool operator==(const ModelKey&) const = default;
};
struct ModelKeyHash {
    size_t operator()(const ModelKey& k) const { return std::hash<uint64_t>()(k.bits) ^ static_cast<size_t>(k.type); }
};

ModelKey modelKeyOf(const Value& v) {
    switch (v.type) {
        case Type::Integer:
            return {v.type, static_cast<uint32_t>(v.i)};
        case Type::Float: {
            const float f = v.f == 0.0f ? 0.0f : v.f;
            uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            return {v.type, bits};
        }
        default:
            return {v.type, reinterpret_cast<uintptr_t>(v.o)};
    }
}

Value tableValue(TableObject* t) {
    return Value(static_cast<squirrel::Object*>(t));
}

// Keys of every kind, with many that share their low hash bits and so share chains.
std::vector<Value> keyPool() {
    std::vector<Value> keys;
    for (int32_t i = 0; i < 300; ++i) keys.emplace_back(i);
    for (int32_t i = 1; i < 200; ++i) keys.emplace_back(i * 4096);
    for (int32_t i = 1; i < 100; ++i) keys.emplace_back(-i);
    for (int32_t i = 0; i < 200; ++i) keys.emplace_back(static_cast<float>(i) * 0.5f);
    keys.emplace_back(-0.0f);
    keys.push_back(squirrel::makeString(""));  // its hash is 0
    for (int32_t i = 0; i < 500; ++i) keys.push_back(squirrel::makeString("key" + std::to_string(i)));
    for (int32_t i = 0; i < 100; ++i)  // longer than 31 bytes: hashed from a sample of their bytes
        keys.push_back(squirrel::makeString(std::string(40 + i % 30, 'x') + std::to_string(i)));
    for (int32_t i = 0; i < 200; ++i) keys.emplace_back(static_cast<squirrel::Object*>(squirrel::newArray()));
    keys.push_back(Value::boolean(true));
    keys.push_back(Value::boolean(false));
    return keys;
}

// Every live key exactly once, each with the model's value.
void expectSameContents(const TableObject& t, const std::unordered_map<ModelKey, int32_t, ModelKeyHash>& model) {
    std::unordered_set<ModelKey, ModelKeyHash> seen;
    for (int32_t i = t.next(0); i >= 0; i = t.next(static_cast<uint32_t>(i) + 1)) {
        const TableObject::Node& n = t.nodes[i];
        const ModelKey k = modelKeyOf(n.key);
        ASSERT_TRUE(seen.insert(k).second) << "a key is visited twice";
        auto it = model.find(k);
        ASSERT_NE(it, model.end()) << "a key that is not in the table is visited";
        ASSERT_EQ(n.value.type, Type::Integer);
        EXPECT_EQ(n.value.i, it->second);
    }
    EXPECT_EQ(seen.size(), model.size());
    EXPECT_EQ(t.count, model.size());
}

class TableRandomTest : public ::testing::TestWithParam<uint32_t> {};

// Phases that favour inserts, then removals, then churn among keys of one chain grow the table to about a
// thousand keys, shrink it and make it run out of free nodes with few keys: every growth and rebuild.
TEST_P(TableRandomTest, AgreesWithAMapThroughGrowthAndRemoval) {
    struct Phase {
        uint32_t inserts, removals;  // out of ten operations; the rest are lookups
        bool oneChain;               // keys that all share main position 0
    };
    constexpr Phase kPhases[] = {{6, 2, false}, {0, 9, false}, {5, 4, true}};
    std::mt19937 random(GetParam());
    const std::vector<Value> keys = keyPool();
    TableObject* t = squirrel::newTable();
    Value keep = tableValue(t);
    std::unordered_map<ModelKey, int32_t, ModelKeyHash> model;
    int32_t nextValue = 0;
    for (int32_t step = 0; step < 72000; ++step) {
        const Phase& phase = kPhases[(step / 6000) % 3];
        const Value key =
            phase.oneChain ? Value(static_cast<int32_t>(random() % 64 * 65536)) : keys[random() % keys.size()];
        const ModelKey mk = modelKeyOf(key);
        const uint32_t op = random() % 10;
        if (op < phase.inserts) {
            t->set(key, Value(++nextValue));
            model[mk] = nextValue;
        } else if (op < phase.inserts + phase.removals) {
            EXPECT_EQ(t->remove(key), model.erase(mk) == 1);
        } else {
            Value* found = t->find(key);
            auto it = model.find(mk);
            ASSERT_EQ(found != nullptr, it != model.end());
            if (found) {
                EXPECT_EQ(found->i, it->second);
            }
        }
        ASSERT_EQ(t->count, model.size());
        if (step % 250 == 0) {
            expectSameContents(*t, model);
            if (HasFatalFailure()) return;
        }
    }
    expectSameContents(*t, model);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TableRandomTest, ::testing::Values(1u, 2u, 3u),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return "seed" + std::to_string(info.param);
                         });

// A removal that leaves at most a quarter of the nodes holding keys rebuilds the table at half its size.
TEST(TableTest, RemovalsDownToAQuarterHalveTheTable) {
    TableObject* t = squirrel::newTable();
    Value keep = tableValue(t);
    for (int32_t k = 0; k < 24; ++k) t->set(Value(k), Value(k));
    ASSERT_EQ(t->capacity, 32u);
    for (int32_t k = 0; k < 15; ++k) ASSERT_TRUE(t->remove(Value(k)));
    EXPECT_EQ(t->capacity, 32u);  // nine keys left: more than a quarter
    ASSERT_TRUE(t->remove(Value(15)));
    EXPECT_EQ(t->capacity, 16u);
    for (int32_t k = 16; k < 24; ++k) {
        Value* v = t->find(Value(k));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->i, k);
    }
}

// A copy (what `clone` and a derived class make) is a table of the source's size filled in the
// source's iteration order, whatever layout removals gave the source.
TEST(TableTest, ACopyIsRebuiltInItsSourcesOrder) {
    const std::vector<Value> keys = keyPool();
    TableObject* source = squirrel::newTable();
    Value keepSource = tableValue(source);
    std::mt19937 random(11);
    for (int32_t step = 0; step < 3000; ++step) {
        const Value& key = keys[random() % keys.size()];
        if (random() % 3 == 0)
            source->remove(key);
        else
            source->set(key, Value(step));
    }
    TableObject* copy = squirrel::newTable();
    Value keepCopy = tableValue(copy);
    copy->set(Value(1), Value(1));  // an earlier content that the copy replaces
    copy->copyFrom(*source);
    TableObject* rebuilt = squirrel::newTable(source->capacity);
    Value keepRebuilt = tableValue(rebuilt);
    for (int32_t i = source->next(0); i >= 0; i = source->next(static_cast<uint32_t>(i) + 1))
        rebuilt->set(source->nodes[i].key, source->nodes[i].value);
    auto order = [](const TableObject& t) {
        std::vector<ModelKey> keysInOrder;
        for (int32_t i = t.next(0); i >= 0; i = t.next(static_cast<uint32_t>(i) + 1))
            keysInOrder.push_back(modelKeyOf(t.nodes[i].key));
        return keysInOrder;
    };
    EXPECT_EQ(copy->capacity, source->capacity);
    EXPECT_EQ(order(*copy), order(*rebuilt));
    for (int32_t i = source->next(0); i >= 0; i = source->next(static_cast<uint32_t>(i) + 1)) {
        Value* v = copy->find(source->nodes[i].key);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->i, source->nodes[i].value.i);
    }
}

struct ObservedOrder {
    const char* name;
    uint32_t sizeHint;  // what a table literal asks for; 0 for a table filled slot by slot (class members)
    std::vector<std::string> inserted;
    std::vector<std::string> iterated;
};

void PrintTo(const ObservedOrder& c, std::ostream* out) {
    *out << c.name << ": size hint " << c.sizeHint << ", inserted " << ::testing::PrintToString(c.inserted)
         << ", iterated " << ::testing::PrintToString(c.iterated);
}

class TableOrderTest : public ::testing::TestWithParam<ObservedOrder> {};

// The orders in which the reference interpreter's foreach showed these keys.
TEST_P(TableOrderTest, IteratesAsTheReferenceInterpreter) {
    const ObservedOrder& c = GetParam();
    TableObject* t = squirrel::newTable(c.sizeHint);
    Value keep = tableValue(t);
    for (const std::string& name : c.inserted) t->set(squirrel::makeString(name), Value(0));
    std::vector<std::string> order;
    for (int32_t i = t->next(0); i >= 0; i = t->next(static_cast<uint32_t>(i) + 1))
        order.emplace_back(squirrel::asString(t->nodes[i].key)->view());
    EXPECT_EQ(order, c.iterated);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, TableOrderTest,
    ::testing::Values(ObservedOrder{"literal_x_y_z", 3, {"x", "y", "z"}, {"y", "x", "z"}},
                      ObservedOrder{"literal_flippy_second", 2, {"flippy", "second"}, {"second", "flippy"}},
                      // the last free node taken: the table grows at once
                      ObservedOrder{"growth_at_last_free_node", 0, {"bb", "ab", "z", "id"}, {"ab", "bb", "z", "id"}},
                      ObservedOrder{"class_members",
                                    0,
                                    {"constructor", "PrintTesty", "testy"},
                                    {"constructor", "testy", "PrintTesty"}}),
    testing_support::NameField());

}  // namespace
