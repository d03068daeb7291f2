// The binding rules scripts rely on, as one table of script snippets and what each prints or the
// error it raises: exact argument types, ignored extra arguments, null from functions without a
// result, member conversions, and methods called on the wrong instance.

#include "script/native_binding.h"

#include <gtest/gtest.h>

namespace {

namespace binding = script;

// Bound with an int32_t parameter, so the cases expect a float argument to be refused.
int32_t twice(int32_t v) {
    return v * 2;
}
// Written by setCamera; the function has no result, so scripts receive null from the call.
float lastCamera = 0;
void setCamera(float x, float y, float z) {
    lastCamera = x + y + z;
}
bool negate(bool b) {
    return !b;
}
// Takes a string_view; a script string containing a zero byte arrives cut at that byte, as a case
// shows.
std::string shout(std::string_view text) {
    return std::string(text) + "!";
}
// Seven parameters, so an eighth script argument is ignored and the call still returns 7.
int32_t countArguments(std::string_view, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
    return 7;
}

// Global and shared by every test, so each test reading it sets it to 0 first.
int destroyedThings = 0;
// A fresh script instance reads these defaults: index 5, x 1.5, isAlpha true.
struct Thing {
    int32_t index = 5;
    float x = 1.5f;
    bool isAlpha = true;
    ~Thing() { ++destroyedThings; }
};
// A free function taking the record by reference is bound as a method, acting on the calling
// instance's own record.
float thingX(Thing& t) {
    return t.x;
}
void moveThing(Thing& t, float dx) {
    t.x += dx;
}

// A second class, used to show that a method called on an instance of another class is refused.
struct Other {
    int32_t n = 0;
};
int32_t otherN(Other& o) {
    return o.n;
}

class NativeBindingTest : public ::testing::Test {
protected:
    NativeBindingTest() {
        // All printed text is appended with no separator, so two prints of 2 and -2 read "2-2".
        vm.setPrintFunction([this](std::string_view text) { printed += text; });
        binding::addClass<Thing>(vm, "Thing",
                                 {{"index", &Thing::index}, {"x", &Thing::x}, {"isAlpha", &Thing::isAlpha}},
                                 {binding::method("getX", thingX), binding::method("move", moveThing)});
        binding::addClass<Other>(vm, "Other", {{"n", &Other::n}}, {binding::method("getN", otherN)});
        binding::addFunction(vm, "twice", twice);
        binding::addFunction(vm, "setCamera", setCamera);
        binding::addFunction(vm, "negate", negate);
        binding::addFunction(vm, "shout", shout);
        binding::addFunction(vm, "countArguments", countArguments);
        // The lambda captures this, so its count lives in the fixture: tally() + tally() is 1 + 2
        // = 3.
        binding::addFunction(vm, "tally", [this]() -> int32_t { return ++tallies; });
    }
    squirrel::VirtualMachine vm;
    std::string printed;
    int32_t tallies = 0;
};

struct BindingCase {
    const char* name;
    const char* script;
    // Exactly one of printed and error is set for each case.
    const char* printed;  // what the script prints, when it runs to its end
    const char* error;    // or the error it raises
};

// Shows the script itself in gtest failure messages.
void PrintTo(const BindingCase& c, std::ostream* out) {
    *out << c.script;
}

class BindingRulesTest : public NativeBindingTest, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(BindingRulesTest, Holds) {
    const BindingCase& c = GetParam();
    bool ran = vm.runBuffer(c.script, "binding.nut");
    // When an error is expected, the run must fail with exactly that message; otherwise the run
    // must succeed with exactly the printed text.
    if (c.error) {
        EXPECT_FALSE(ran);
        EXPECT_EQ(vm.lastError(), c.error);
    } else {
        ASSERT_TRUE(ran) << vm.lastError();
        EXPECT_EQ(printed, c.printed);
    }
}

// The message raised whenever an argument has the wrong type or is missing.
constexpr const char* kWrong = "Incorrect function argument";

INSTANTIATE_TEST_SUITE_P(
    PartRules, BindingRulesTest,
    ::testing::Values(
        BindingCase{"int_takes_integer", "print(twice(21));", "42", nullptr},
        BindingCase{"int_refuses_float", "twice(1.0);", nullptr, kWrong},
        BindingCase{"missing_argument", "twice();", nullptr, kWrong},
        BindingCase{"extra_argument_ignored", "print(twice(2, \"extra\"));", "4", nullptr},
        BindingCase{"eighth_argument_ignored", "print(countArguments(\"t\", 1, 2, 3, 4, 5, 6, 99));", "7", nullptr},
        BindingCase{"float_refuses_integers", "setCamera(1, 2, 3);", nullptr, kWrong},
        BindingCase{"float_takes_floats", "print(setCamera(1.0, 2.0, 3.5) == null);", "true", nullptr},
        BindingCase{"bool_refuses_integer", "negate(1);", nullptr, kWrong},
        BindingCase{"bool_takes_bool", "print(negate(false));", "true", nullptr},
        BindingCase{"string_refuses_integer", "shout(5);", nullptr, kWrong},
        BindingCase{"string_result", "print(shout(\"hey\"));", "hey!", nullptr},
        BindingCase{"string_ends_at_its_first_zero_byte", "print(shout(\"ab\\x0000cd\"));", "ab!", nullptr},
        BindingCase{"lambda_keeps_what_it_captured", "print(tally() + tally());", "3", nullptr},
        BindingCase{"members_read_with_their_types",
                    "local t = Thing(); print(t.index + typeof t.index + t.x + typeof t.x + t.isAlpha);",
                    "5integer1.5floattrue", nullptr},
        BindingCase{"integer_written_to_float", "local t = Thing(); t.x = 3; print(t.x + typeof t.x);", "3float",
                    nullptr},
        BindingCase{"float_written_to_int_truncates",
                    "local t = Thing(); t.index = 2.7; print(t.index); t.index = -2.7; print(t.index);", "2-2",
                    nullptr},
        BindingCase{"string_written_to_float_stores_zero", "local t = Thing(); t.x = \"s\"; print(t.x);", "0", nullptr},
        BindingCase{"null_written_to_int_stores_zero", "local t = Thing(); t.index = null; print(t.index);", "0",
                    nullptr},
        BindingCase{"integer_written_to_bool_stores_false", "local t = Thing(); t.isAlpha = 1; print(t.isAlpha);",
                    "false", nullptr},
        BindingCase{"bool_written_to_bool", "local t = Thing(); t.isAlpha = false; t.isAlpha = true; print(t.isAlpha);",
                    "true", nullptr},
        BindingCase{"instances_own_their_records",
                    "local a = Thing(), b = Thing(); a.move(1.0); print(a.getX() + \",\" + b.getX());", "2.5,1.5",
                    nullptr},
        BindingCase{"clone_owns_a_copy_of_the_record",
                    "local a = Thing(); a.x = 4.0; local b = clone a; b.x = 5.0; print(a.x + \",\" + b.x);", "4,5",
                    nullptr},
        BindingCase{"method_checks_arguments", "Thing().move(1);", nullptr, kWrong},
        BindingCase{"method_on_another_class", "Thing().getX.call(Other());", nullptr, "Invalid Instance Type"},
        BindingCase{"method_on_a_table", "Other().getN.call({});", nullptr, "Invalid Instance Type"},
        BindingCase{"unknown_member", "Thing().missing;", nullptr, "the index 'missing' does not exist"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NativeBindingTest, RecordsAreFreedWithTheirInstances) {
    destroyedThings = 0;
    // The local Thing loses its last reference when t is set to null, so one record is freed at
    // once while ::keep holds the other.
    ASSERT_TRUE(vm.runBuffer("::keep <- Thing(); local t = Thing(); t = null;", "free.nut"));
    EXPECT_EQ(destroyedThings, 1);
    ASSERT_TRUE(vm.runBuffer("::keep = null;", "free.nut"));
    EXPECT_EQ(destroyedThings, 2);
}

TEST(NativeBindingCloseTest, ClosingTheMachineFreesEveryRecord) {
    destroyedThings = 0;
    {
        squirrel::VirtualMachine machine;
        binding::addClass<Thing>(machine, "Thing", {}, {});
        ASSERT_TRUE(
            machine.runBuffer("::keep <- Thing();\n::cycle <- { t = Thing() };\n::cycle.me <- ::cycle;", "close.nut"));
        EXPECT_EQ(destroyedThings, 0);
    }
    // Closing frees both records: the one held by ::keep and the one inside the self-referencing
    // table.
    EXPECT_EQ(destroyedThings, 2);
}

}  // namespace
