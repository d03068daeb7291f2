// The embedding interface and what the corpus cannot show: the collector and weak references seen
// from the host, deep recursion limits, hostile source, native functions and classes.

#include <gtest/gtest.h>

#include <string>

#include "squirrel/squirrel.h"
#include "squirrel/vm.h"

namespace {

// Fixture for most tests here: each test gets a fresh VirtualMachine, and everything a script
// prints is gathered in printed, so a test checks a script's output as a single string.
class SquirrelTest : public ::testing::Test {
protected:
    SquirrelTest() {
        // Each print call appends its text with no separator, so print("a") then print("b") reads
        // as "ab"; tests clear printed when they only want a later script's output.
        vm.setPrintFunction([this](std::string_view text) { printed += text; });
    }
    // Built with its default initial stack, which the stack overflow cases rely on.
    squirrel::VirtualMachine vm;
    std::string printed;
};

TEST_F(SquirrelTest, RunsABufferAndCallsGlobalsWithRootAsThis) {
    // greet concatenates the result of comparing this with the root table, so the bool appears as
    // text: "hi " + "bob" + "true" gives "hi bobtrue".
    ASSERT_TRUE(vm.runBuffer("function greet(who) { print(\"hi \" + who + (this == getroottable())); }", "t"));
    ASSERT_TRUE(vm.callGlobal("greet", "bob"));
    EXPECT_EQ(printed, "hi bobtrue");
    // Calling a global that was never defined returns false instead of throwing into the host, and
    // lastError holds the failed lookup's message.
    EXPECT_FALSE(vm.callGlobal("missing"));
    EXPECT_EQ(vm.lastError(), "the index 'missing' does not exist");
}

// The table and the array hold each other, so once the locals are nulled only the weak reference
// in ::w still points into the cycle.
TEST_F(SquirrelTest, CollectorFreesCyclesAndClearsWeakReferences) {
    ASSERT_TRUE(vm.runBuffer(R"(
        local a = {}, b = [];
        a.b <- b; b.append(a);
        ::w <- a.weakref();
        a = null; b = null;
    )",
                             "gc.nut"));
    // A weak reference read from a table slot is the object itself, or null once it is gone.
    ASSERT_TRUE(vm.runBuffer("print(typeof ::w);", "check.nut"));
    // Before any collection the cycle still exists, so typeof reports the referenced table rather
    // than null.
    EXPECT_EQ(printed, "table");
    // The count is the original's: finishing the newest of the two frees the other, which is not counted.
    EXPECT_EQ(vm.collectGarbage(), 1);
    // Cleared so the next expectation sees only the second script's output.
    printed.clear();
    ASSERT_TRUE(vm.runBuffer("print(::w == null);", "check.nut"));
    EXPECT_EQ(printed, "true");
}

// A 100-node ring of instances rooted at ::head and a suspended generator holding a table local
// must both survive a collection.
TEST_F(SquirrelTest, CollectorKeepsEverythingReachable) {
    ASSERT_TRUE(vm.runBuffer(R"(
        class Node { next = null; value = 0; }
        ::head <- Node();
        local n = ::head;
        for (local i = 1; i < 100; i++) { n.next = Node(); n = n.next; n.value = i; }
        n.next = ::head;  // a cycle that stays reachable
        ::gen <- (function() { local t = { k = 7 }; yield t; yield t.k; })();
    )",
                             "keep.nut"));
    // Runs between the two buffers, when the ring and the generator's table are reachable only
    // through the root slots ::head and ::gen.
    vm.collectGarbage();
    ASSERT_TRUE(vm.runBuffer(R"(
        local sum = 0, n = ::head;
        do { sum += n.value; n = n.next; } while (n != ::head);
        print(sum + " " + (resume ::gen).k + " " + (resume ::gen));
    )",
                             "use.nut"));
    // Values 0 to 99 sum to 4950; the first resume yields the table t, whose k is 7, and the
    // second yields t.k, also 7.
    EXPECT_EQ(printed, "4950 7 7");
}

// Each new table holds the previous one in next, giving a chain 300000 deep; dropping head
// releases the whole chain, and reaching the print shows that release finished.
TEST_F(SquirrelTest, LongChainsAreFreedWithoutDeepRecursion) {
    ASSERT_TRUE(vm.runBuffer(R"(
        local head = null;
        for (local i = 0; i < 300000; i++) head = { next = head };
        head = null;
        print("freed");
    )",
                             "chain.nut"));
    EXPECT_EQ(printed, "freed");
}

// f(100000) needs about 100000 nested frames, which fails with the default stack and succeeds when
// the machine is built with an initial stack argument of 1 << 21, i.e. 2097152.
TEST(VirtualMachineTest, ALargerInitialStackTakesDeeperRecursion) {
    const char* source = "function f(n) { return n == 0 ? 0 : 1 + f(n - 1); } print(f(100000));";
    squirrel::VirtualMachine standard;
    EXPECT_FALSE(standard.runBuffer(source, "deep.nut"));
    EXPECT_EQ(standard.lastError(), "stack overflow");
    squirrel::VirtualMachine large(1 << 21);
    std::string printed;
    large.setPrintFunction([&](std::string_view text) { printed += text; });
    EXPECT_TRUE(large.runBuffer(source, "deep.nut")) << large.lastError();
    EXPECT_EQ(printed, "100000");
}

// A script that recurses without end, and the exact lastError its run must leave.
struct RecursionCase {
    const char* name;
    const char* source;
    const char* error;
};

class RecursionTest : public SquirrelTest, public ::testing::WithParamInterface<RecursionCase> {};

// For the metamethod cases the expected text is the failing operation's own error, not "stack
// overflow": the overflow deep inside _get, _set or _add is reported as the outer lookup, store or
// addition failing.
TEST_P(RecursionTest, UnboundedRecursionIsAStackOverflowError) {
    EXPECT_FALSE(vm.runBuffer(GetParam().source, "deep.nut"));
    EXPECT_EQ(vm.lastError(), GetParam().error);
}

// through_a_native recurses across the native sort and its comparator; compiler feeds
// compilestring 2000 nested open parentheses, which the compiler rejects as "nesting too deep".
INSTANTIATE_TEST_SUITE_P(
    Forms, RecursionTest,
    ::testing::Values(RecursionCase{"plain_call", "function f(n) { return 1 + f(n + 1); } f(0);", "stack overflow"},
                      RecursionCase{"table_get",
                                    "::t <- delegate { _get = function(k) { return this[k + \"x\"]; } } : {};\n"
                                    "function g() { return ::t.a; } g();",
                                    "the index 'a' does not exist"},
                      RecursionCase{"instance_get", "class R { function _get(k) { return this[k + \"x\"]; } } R().a;",
                                    "the index 'a' does not exist"},
                      // An error inside _set is dropped: the store fails as one without _set.
                      RecursionCase{"instance_set", "class S { function _set(k, v) { this[k] = v; } } S().a = 1;",
                                    "the index 'a' does not exist"},
                      RecursionCase{"instance_add", "class A { function _add(o) { return this + o; } } A() + 1;",
                                    "arith op + on between 'instance' and 'integer'"},
                      RecursionCase{"through_a_native",
                                    "function h() { [1, 2].sort(function(a, b) { h(); return 0; }); return 0; }\n"
                                    "[1, 2].sort(function(a, b) { return h(); });",
                                    "stack overflow"},
                      RecursionCase{"compiler",
                                    "local s = \"\"; for (local i = 0; i < 2000; i++) s += \"(\";\ncompilestring(s);",
                                    "nesting too deep"}),
    [](const auto& info) { return std::string(info.param.name); });

// A host that limits a script's steps (backward jumps and calls) must be able to rely on the limit
// after the script has caught "step limit exceeded" once: each form of step fails again.
struct StepCase {
    const char* name;
    // One statement run after the catch, each a different kind of step: a loop's backward jump or
    // a call.
    const char* step;
};

class StepLimitTest : public SquirrelTest, public ::testing::WithParamInterface<StepCase> {};

// The limit is used up inside the try, so the statement after the catch must fail on its first
// step and ::wentOn is never set.
TEST_P(StepLimitTest, StaysReachedAfterTheScriptCatchesIt) {
    // 1000 steps are used up by while (true) long before any StepCase statement runs.
    vm.limitSteps(1000);
    // The catch block records the error without a call, which would itself be a step.
    const std::string source = std::string(
                                   "function f() { return 1; }\n"
                                   "local n = 0, a = array(5000, 0);\n"
                                   "try { while (true) n++; } catch (e) { ::caught <- e; }\n") +
                               GetParam().step + "\n::wentOn <- true;";
    EXPECT_FALSE(vm.runBuffer(source, "steps.nut"));
    EXPECT_EQ(vm.lastError(), "step limit exceeded");
    // Done before the check script so it can run to the end; the check then reads what the failed
    // run left in the root table.
    vm.limitSteps(-1);
    ASSERT_TRUE(vm.runBuffer("print(::caught + \", \" + (\"wentOn\" in getroottable()));", "check.nut"));
    // The caught error text was stored, and the absence of wentOn shows the run stopped at the
    // step statement.
    EXPECT_EQ(printed, "step limit exceeded, false");
}

// Each loop runs far more than 1000 steps, but the budget is already spent, so even a single step
// has to fail.
INSTANTIATE_TEST_SUITE_P(Steps, StepLimitTest,
                         ::testing::Values(StepCase{"for_loop", "for (local i = 0; i < 5000; i++) n++;"},
                                           StepCase{"do_while", "do { n++; } while (n < 5000);"},
                                           StepCase{"foreach", "foreach (v in a) n++;"}, StepCase{"call", "f();"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A run does not refill the budget: 150 steps cover one 100-iteration loop but leave too few for a
// second, so only a new limitSteps call grants a fresh budget.
TEST_F(SquirrelTest, ANewStepLimitIsANewBudget) {
    const char* loop = "for (local i = 0; i < 100; i++) {}";
    vm.limitSteps(50);
    // 50 steps cannot cover 100 iterations of the loop.
    EXPECT_FALSE(vm.runBuffer(loop, "loop.nut"));
    vm.limitSteps(150);
    EXPECT_TRUE(vm.runBuffer(loop, "loop.nut")) << vm.lastError();
    EXPECT_FALSE(vm.runBuffer(loop, "loop.nut"));
    EXPECT_EQ(vm.lastError(), "step limit exceeded");
}

// A tail call reuses its frame, so the step limit alone ends a script that tail-calls itself for ever.
TEST_F(SquirrelTest, TailCallsSpendSteps) {
    // g calls itself in tail position, so its frame is reused and the stack never overflows; only
    // the 1000-step limit ends the run.
    vm.limitSteps(1000);
    EXPECT_FALSE(vm.runBuffer("function g(n) { return g(n + 1); }\ng(0);", "tail.nut"));
    EXPECT_EQ(vm.lastError(), "step limit exceeded");
}

// Metamethods of class instances run as frames of the caller's interpreter loop; a failure inside
// one must still surface as the failure of the caller's operation.
struct MetamethodCase {
    const char* name;
    const char* source;
    // The exact output expected from the case's print calls.
    const char* printed;
};

class InlineMetamethodTest : public SquirrelTest, public ::testing::WithParamInterface<MetamethodCase> {};

// Every failure in these cases is caught by the script itself, so runBuffer must succeed and only
// the printed text differs.
TEST_P(InlineMetamethodTest, FailuresBecomeTheCallersError) {
    // P's _get throws for "boom", throws and catches inside itself for "safe", and resumes a
    // generator twice for "gen" (1 + 2 = 3); _set throws for "bad"; V's _add throws when o is 0.
    const char* classes = R"(
        function gen() { yield 1; yield 2; }
        class P {
            data = null;
            constructor() { data = { a = 1 }; }
            function _get(k) {
                if (k == "boom") throw "inner";
                if (k == "safe") {
                    try { throw "x"; } catch (e) { return "caught " + e; }
                }
                if (k == "gen") { local g = ::gen(); return resume g + resume g; }
                return data[k];
            }
            function _set(k, v) {
                if (k == "bad") throw "no " + k;
                data[k] <- v;
            }
        }
        class V {
            n = 0;
            constructor(x) { n = x; }
            function _add(o) { if (o == 0) throw "zero"; return V(n + o); }
            function _mul(o) { return V(n * o.n); }
        }
        local p = P();
    )";
    EXPECT_TRUE(vm.runBuffer(std::string(classes) + GetParam().source, "meta.nut")) << vm.lastError();
    EXPECT_EQ(printed, GetParam().printed);
}

// The strings thrown inside the metamethods ("inner", "no bad", "zero") never reach the script's
// catch; it sees the operation's own error. mul_fails_inside: V(1) * 2 calls _mul with o = 2,
// reading o.n on an integer fails, and the multiplication reports instance times integer.
INSTANTIATE_TEST_SUITE_P(
    Cases, InlineMetamethodTest,
    ::testing::Values(
        MetamethodCase{"get_catches_and_resumes", "print(p.a + \" \" + p.safe + \" \" + p.gen);", "1 caught x 3"},
        MetamethodCase{"get_throws", "try { p.boom; } catch (e) print(e);", "the index 'boom' does not exist"},
        MetamethodCase{"get_misses", "try { p.zzz; } catch (e) print(e);", "the index 'zzz' does not exist"},
        MetamethodCase{"set_throws", "try { p.bad = 3; } catch (e) print(e);", "the index 'bad' does not exist"},
        MetamethodCase{"set_stores", "p.c = 5; print(p.c);", "5"},
        MetamethodCase{"arithmetic", "print((V(2) + 3).n + \" \" + (V(2) * V(4)).n);", "5 8"},
        MetamethodCase{"add_throws", "try { V(1) + 0; } catch (e) print(e);",
                       "arith op + on between 'instance' and 'integer'"},
        MetamethodCase{"mul_fails_inside", "try { V(1) * 2; } catch (e) print(e);",
                       "arith op * on between 'instance' and 'integer'"},
        MetamethodCase{"get_throws_in_a_callee",
                       "function f(q) { return q.boom; } try { f(p); } catch (e) print(\"f: \" + e);",
                       "f: the index 'boom' does not exist"}),
    [](const auto& info) { return std::string(info.param.name); });

// The class and its instance are created inside f; after f returns and a collection runs, a null
// weak reference shows the failed _get frame kept neither alive.
TEST_F(SquirrelTest, AFailedInlineMetamethodLeavesNoReferenceBehind) {
    ASSERT_TRUE(vm.runBuffer(R"(
        function f() {
            local c = class { function _get(k) { throw "x"; } };
            local i = c();
            try { i.a; } catch (e) {}
            return c.weakref();
        }
        local w = f();
        collectgarbage();
        print(w.ref() == null);
    )",
                             "weak.nut"))
        << vm.lastError();
    EXPECT_EQ(printed, "true");
}

// The name v sits at a different member index in A and B and is absent from C, and f is a method
// in A but a static string in B.
TEST_F(SquirrelTest, AMemberNameSharedByUnrelatedClassesFindsEachClasssOwnSlot) {
    // Member lookups start from the index the name was last found at in any class.
    ASSERT_TRUE(vm.runBuffer(R"(
        class A { v = "a"; function f() { return "fa"; } }
        class B { w = 0; x = 1; v = "b"; static f = "sb"; }
        class C { w = "cw"; }
        local objs = [A(), B(), C(), A()];
        foreach (o in objs) {
            print(("v" in o ? o.v : "-") + ("f" in o ? (typeof o.f == "function" ? o.f() : o.f) : "-") + ";");
            if ("v" in o) o.v += "!";
        }
        foreach (o in objs) print(("v" in o ? o.v : "-") + ";");
    )",
                             "names.nut"))
        << vm.lastError();
    // First pass: "a" + "fa", "b" + "sb" (f is not a function, so its value is used), "--" for C,
    // then A again; the second pass shows each += "!" went to the right object.
    EXPECT_EQ(printed, "afa;bsb;--;afa;a!;b!;-;a!;");
}

// a.v goes to _get; after B defines v, a.v still goes to _get; C lacks v until C.v <- "cv" adds
// it; in the loop odd k gives a class with v and even k a class whose _get answers "miss".
TEST_F(SquirrelTest, ANameMissingFromAnInstantiatedClassIsFoundInOtherClasses) {
    // A name found missing from an instantiated class is remembered as missing from that class only.
    ASSERT_TRUE(vm.runBuffer(R"(
        class A { function _get(k) { return "get:" + k; } }
        local a = A();
        print(a.v + ";");
        class B { v = "bv"; }
        print(B().v + ";" + a.v + ";");
        class C { w = 1; }
        print(("v" in C) + ";");
        C.v <- "cv";
        print(C().v + ";");
        for (local k = 0; k < 4; k++) {
            local X = k % 2 ? class { v = "x" + k; } : class { function _get(n) { return "miss"; } };
            print(X().v + ";");
        }
    )",
                             "missing.nut"))
        << vm.lastError();
    EXPECT_EQ(printed, "get:v;bv;get:v;false;cv;miss;x1;miss;x3;");
}

// A host shows the text of a script's error; anything else a script throws reads as kUnknownError,
// wherever it is raised.
TEST_F(SquirrelTest, AnErrorThatIsNotAStringIsTheUnknownErrorWhereverItIsRaised) {
    // Only a thrown string becomes the error text; numbers, tables and null all read as this
    // constant.
    EXPECT_EQ(squirrel::kUnknownError, "unknown error");
    const struct {
        const char* thrown;
        std::string_view error;
    } cases[] = {{"42", squirrel::kUnknownError},
                 {"{ a = \"text\" }", squirrel::kUnknownError},
                 {"null", squirrel::kUnknownError},
                 {"\"text\"", "text"}};
    // Each thrown value is checked at four places: the top of a buffer, a loaded script, a global
    // function called from the host, and a comparator called by the native sort.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.thrown);
        const std::string statement = std::string("throw ") + c.thrown + ";";
        EXPECT_FALSE(vm.runBuffer(statement, "top.nut"));
        EXPECT_EQ(vm.lastError(), c.error) << "at the top level of a buffer";
        // loadScript only compiles, so the throw happens at run.
        squirrel::LoadedScript script = vm.loadScript(statement, "loaded.nut");
        ASSERT_TRUE(script) << vm.lastError();
        EXPECT_FALSE(vm.run(script));
        EXPECT_EQ(vm.lastError(), c.error) << "at the top level of a loaded script";
        ASSERT_TRUE(vm.runBuffer("function thrower() { " + statement + " }", "f.nut"));
        EXPECT_FALSE(vm.callGlobal("thrower"));
        EXPECT_EQ(vm.lastError(), c.error) << "in a global function";
        EXPECT_FALSE(vm.runBuffer("[1, 2].sort(function(a, b) { " + statement + " });", "sort.nut"));
        EXPECT_EQ(vm.lastError(), c.error) << "through a native";
    }
}

TEST_F(SquirrelTest, TheHostSetsAGlobalArrayOfStrings) {
    // The strings arrive in order, the empty string included, and an empty list gives an empty
    // array rather than failing.
    ASSERT_TRUE(vm.setGlobal("ARGS", {"one", "two words", ""}));
    ASSERT_TRUE(vm.setGlobal("NONE", {}));
    ASSERT_TRUE(
        vm.runBuffer("foreach (a in ARGS) print(typeof a + \":\" + a + \";\");\n"
                     "print(ARGS.len() + \",\" + NONE.len());",
                     "args.nut"))
        << vm.lastError();
    // The empty string prints as "string:;", and the lengths are 3 and 0.
    EXPECT_EQ(printed, "string:one;string:two words;string:;3,0");
}

// The script counts its runs in ::runs; loading must print nothing, and each run sees this as the
// root table and the source name given to loadScript.
TEST_F(SquirrelTest, ALoadedScriptRunsOnlyWhenAskedWithRootAsThis) {
    squirrel::LoadedScript script = vm.loadScript(
        "::runs <- (\"runs\" in getroottable() ? ::runs : 0) + 1;\n"
        "print((this == getroottable()) + \" \" + ::runs + \" \" + getstackinfos(1).src + \";\");",
        "scene/main.nut");
    ASSERT_TRUE(script) << vm.lastError();
    // Nothing printed yet: loading does not run the script.
    EXPECT_EQ(printed, "");
    vm.collectGarbage();  // the handle keeps the function reachable
    EXPECT_TRUE(vm.run(script)) << vm.lastError();
    EXPECT_TRUE(vm.run(script)) << vm.lastError();
    // Two runs counted 1 and 2, so both used the one loaded function.
    EXPECT_EQ(printed, "true 1 scene/main.nut;true 2 scene/main.nut;");
}

TEST_F(SquirrelTest, AFailedLoadGivesAnEmptyHandleAndTheReason) {
    // A compile error gives an empty handle and leaves the compiler's message in lastError.
    squirrel::LoadedScript bad = vm.loadScript("local a = ;", "bad.nut");
    EXPECT_FALSE(bad);
    EXPECT_EQ(vm.lastError(), "expression expected");
    // An empty handle is refused with the same text as a handle from another machine.
    EXPECT_FALSE(vm.run(bad));
    EXPECT_EQ(vm.lastError(), "the script is not loaded in this machine");
    // A buffer loadScript takes for bytecode but that does not hold valid bytecode is rejected as
    // "invalid bytecode file".
    EXPECT_FALSE(vm.loadScript(std::string("\xFA\xFAPHSQ", 6) + "damaged", "bad.cnut"));
    EXPECT_EQ(vm.lastError(), "invalid bytecode file");
    EXPECT_FALSE(vm.loadScriptFile("no/such/scene.nut"));
    EXPECT_EQ(vm.lastError(), "cannot open the file");
}

// The handle from first is refused by second with the not-loaded message but still runs in first.
TEST(LoadedScriptTest, RunsOnlyInTheMachineThatLoadedIt) {
    squirrel::VirtualMachine first, second;
    squirrel::LoadedScript script = first.loadScript("::ran <- true;", "first.nut");
    EXPECT_FALSE(second.run(script));
    EXPECT_EQ(second.lastError(), "the script is not loaded in this machine");
    EXPECT_TRUE(first.run(script)) << first.lastError();
}

TEST(LoadedScriptTest, MovingHandsTheScriptOverAndResetLetsItGo) {
    squirrel::VirtualMachine vm;
    std::string printed;
    vm.setPrintFunction([&](std::string_view text) { printed += text; });
    squirrel::LoadedScript one = vm.loadScript("print(1);", "one.nut");
    squirrel::LoadedScript two = vm.loadScript("print(2);", "two.nut");
    // Moving leaves the source handle empty.
    squirrel::LoadedScript held = std::move(one);
    EXPECT_FALSE(one);
    EXPECT_TRUE(vm.run(held));
    // Move-assigning over held lets script one go; two is left empty.
    held = std::move(two);  // script one goes
    EXPECT_FALSE(two);
    EXPECT_TRUE(vm.run(held));
    EXPECT_EQ(printed, "12");
    held.reset();
    EXPECT_FALSE(held);
    // After reset, running the handle fails like running any empty handle.
    EXPECT_FALSE(vm.run(held));
}

// The machine lets its scripts go as it ends; a handle left over is empty, and resetting or destroying
// it touches nothing (the sanitizer build would see a use of the freed machine).
TEST(LoadedScriptTest, AHandleThatOutlivesItsMachineIsEmpty) {
    // Declared outside the block so it outlives the machine; the script leaves a self-referencing
    // table in the root.
    squirrel::LoadedScript kept;
    {
        squirrel::VirtualMachine vm;
        kept = vm.loadScript("local t = {}\nt.me <- t;\n::t <- t;", "cycle.nut");
        ASSERT_TRUE(kept);
        ASSERT_TRUE(vm.run(kept));
    }
    EXPECT_FALSE(kept);
    kept.reset();
    squirrel::VirtualMachine other;
    // Another machine refuses the emptied handle too.
    EXPECT_FALSE(other.run(kept));
}

TEST_F(SquirrelTest, NativeFunctionsCheckArgumentTypesExactly) {
    // The parameter count 2 includes the implicit this, so twice(21) passes one argument and
    // twice() is rejected before the native runs.
    vm.registerFunction(
        "twice",
        [](squirrel::NativeCall& call) {
            int32_t v;
            // Index 0 is this, so 1 is the first script argument; getInteger does not convert, so
            // 1.5 fails with the native's own message.
            if (!call.getInteger(1, v)) return call.fail("integer expected");
            call.returnInteger(v * 2);
        },
        2);
    ASSERT_TRUE(vm.runBuffer("print(twice(21));", "n.nut"));
    EXPECT_EQ(printed, "42");
    EXPECT_FALSE(vm.runBuffer("twice(1.5);", "n.nut"));
    EXPECT_EQ(vm.lastError(), "integer expected");
    EXPECT_FALSE(vm.runBuffer("twice();", "n.nut"));
    EXPECT_EQ(vm.lastError(), "wrong number of parameters");
}

// Per-instance native record of the Counter and Tally classes.
struct Counter {
    int32_t count;
};
// Counts calls of kCounters' release callback.
int releasedCounters = 0;
// kCounters records have no init callback and count their release; kTallies has the same size and
// an init but no release.
constexpr squirrel::NativeRecordType kCounters{sizeof(Counter), nullptr, [](void*) { ++releasedCounters; }};
// Laid out as a Counter, but the records of another class; each starts at 100.
constexpr squirrel::NativeRecordType kTallies{
    sizeof(Counter), [](void* record) { static_cast<Counter*>(record)->count = 100; }, nullptr};

// nativeRecord(0, kCounters) yields this's record only when it was made for kCounters, so a Tally
// record of identical layout still gives null and the call fails.
void bumpCounter(squirrel::NativeCall& call) {
    auto* c = static_cast<Counter*>(call.nativeRecord(0, kCounters));
    if (!c) return call.fail("not a counter");
    call.returnInteger(++c->count);
}

TEST_F(SquirrelTest, NativeClassInstancesCarryARecordOfTheirOwnType) {
    releasedCounters = 0;
    // With -1 the constructor accepts both Counter(10) and Counter().
    vm.registerClass("Counter", kCounters,
                     {{"constructor",
                       [](squirrel::NativeCall& call) {
                           int32_t start = 0;
                           // The result is ignored: with no argument start stays 0.
                           call.getInteger(1, start);
                           static_cast<Counter*>(call.nativeRecord(0, kCounters))->count = start;
                       },
                       -1},
                      {"bump", bumpCounter, 1}});
    vm.registerClass("Tally", kTallies,
                     {{"bump", bumpCounter, 1},
                      {"peek",
                       [](squirrel::NativeCall& call) {
                           call.returnInteger(static_cast<Counter*>(call.nativeRecord(0, kTallies))->count);
                       },
                       1}});
    // a goes 10 to 11 to 12 and b goes 0 to 1 to 2; Derived inherits Counter's constructor and
    // record, so d starts at 0 and bumps to 1; a new Tally peeks the 100 set by its init.
    ASSERT_TRUE(vm.runBuffer(R"(
        class Derived extends Counter {}
        local a = Counter(10), b = Counter(), d = Derived();
        a.bump(); b.bump();
        print(a.bump() + "," + b.bump() + "," + d.bump() + "," + Tally().peek() + "," + (a instanceof Counter));
    )",
                             "cls.nut"))
        << vm.lastError();
    EXPECT_EQ(printed, "12,2,1,100,true");
    // The records of a, b and d, all of kCounters type, have been released by the time runBuffer
    // returns; Tally records have no release callback.
    EXPECT_EQ(releasedCounters, 3);
    // None of these this values carries a kCounters record: a Tally instance, a Tally passed to
    // Counter's bump, and a plain table.
    for (const char* source : {"Tally().bump();", "Counter.bump.call(Tally());", "Counter.bump.call({});"}) {
        SCOPED_TRACE(source);
        EXPECT_FALSE(vm.runBuffer(source, "other.nut"));
        EXPECT_EQ(vm.lastError(), "not a counter");
    }
}

// The try opened before the first yield must still be active when the generator is resumed, so the
// throw after it lands in this catch.
TEST_F(SquirrelTest, TryBlocksStayOpenAcrossAGeneratorsYield) {
    ASSERT_TRUE(vm.runBuffer(R"(
        function g() {
            try { yield 1; throw "inside"; } catch (e) { yield "caught " + e; }
            yield 3;
        }
        foreach (v in g()) print(v + ";");
    )",
                             "gen.nut"));
    EXPECT_EQ(printed, "1;caught inside;3;");
}

TEST_F(SquirrelTest, SuspendInTheMainScriptStopsQuietly) {
    // suspend in the main script ends the run without an error: runBuffer succeeds, suspended()
    // reports it, and "b" is never printed.
    EXPECT_TRUE(vm.runBuffer("print(\"a\"); suspend(1); print(\"b\");", "s.nut"));
    EXPECT_TRUE(vm.suspended());
    EXPECT_EQ(printed, "a");
}

// The hook is installed by a script and prints the line of each 'l' event; a buffer compiled
// before enableDebugInfo(true) produces no line events.
TEST_F(SquirrelTest, DebugInfoFromTheHostGivesTheHookLineEvents) {
    ASSERT_TRUE(vm.runBuffer("setdebughook(function(e, s, l, n) { if (e == 'l') print(l + \";\"); });", "hook.nut"));
    const char* source = "local a = 1;\nlocal b = a + 1;\n";
    ASSERT_TRUE(vm.runBuffer(source, "plain.nut"));
    EXPECT_EQ(printed, "");
    vm.enableDebugInfo(true);
    ASSERT_TRUE(vm.runBuffer(source, "lines.nut"));
    EXPECT_EQ(printed, "1;2;");
}

// A and B both have two fields, so reused memory could cross classes; each iteration must see
// defaults 1 + 2 + 3 with a.y and b.q untouched, 6 per iteration, 600 times = 3600.
TEST_F(SquirrelTest, InstancesMadeFromFreedOnesStartWithTheirClassDefaults) {
    // Freed instances' memory is reused for new instances of the same field count, whichever class.
    ASSERT_TRUE(vm.runBuffer(R"(
        class A { x = 1; y = "a"; }
        class B { p = 2; q = null; }
        class C { only = 3; }
        for (local i = 0; i < 600; i++) {
            local a = A(), b = B(), c = C();
            a.x = i; a.y = b; b.q = a; c.only = [a];  // cycles, freed by the collector
        }
        collectgarbage();
        local sum = 0;
        for (local i = 0; i < 600; i++) {
            local b = B(), a = A(), c = clone C();
            a.x += i;
            sum += a.x - i + b.p + c.only + (a.y == "a" && b.q == null ? 0 : 1000);
        }
        print(sum);
    )",
                             "reuse.nut"));
    EXPECT_EQ(printed, "3600");
}

// append and push both return the array, so r is a; appendOf.call(a, "x") adds a third element;
// both take exactly one argument, so a.append() and a.push(1, 2) fail.
TEST_F(SquirrelTest, AppendCalledByTheInterpreterBehavesAsTheNative) {
    // array.append and push are done by the call instruction itself when called on an array.
    ASSERT_TRUE(vm.runBuffer(R"(
        local a = [];
        local r = a.append(a).push(3);
        local appendOf = a.append;
        appendOf.call(a, "x");
        print((r == a) + " " + (a[0] == a) + " " + a.len() + " " + a[2] + ";");
        try { a.append(); } catch (e) print(e + ";");
        try { a.push(1, 2); } catch (e) print(e);
    )",
                             "append.nut"));
    EXPECT_EQ(printed, "true true 3 x;wrong number of parameters;wrong number of parameters");
}

}  // namespace
