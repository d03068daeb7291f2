// Bytecode files: everything the compiler makes survives a write and a read unchanged, and files
// whose code would make the interpreter read or jump outside its function are refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "squirrel/bytecode_reader.h"
#include "squirrel/bytecode_writer.h"
#include "squirrel/compiler.h"
#include "squirrel/opcodes.h"

namespace {

using squirrel::FuncProto;
using squirrel::Value;

// Relative to the working directory, so the corpus test skips itself when run from anywhere else.
const std::filesystem::path kShared = "../../../shared/squirrel";

class BytecodeTest : public ::testing::Test {
protected:
    // Compiles into the fixture's proto and returns the FuncProto it holds, so damage tests can
    // change the compiled function in place.
    FuncProto& compile(std::string_view source) {
        squirrel::CompileError error;
        EXPECT_TRUE(squirrel::compileChunk(vm, source, "unit.nut", proto, error)) << error.message;
        return *static_cast<FuncProto*>(proto.o);
    }
    // Writes the function and reads it back; the second write must equal the first.
    bool roundTrips(const FuncProto& p) {
        std::string first, second;
        if (!squirrel::writeBytecode(p, first)) return false;
        Value back;
        if (!squirrel::readBytecode(first, back)) return false;
        return squirrel::writeBytecode(*static_cast<FuncProto*>(back.o), second) && first == second;
    }
    squirrel::Vm vm{1024};
    Value proto;
};

TEST_F(BytecodeTest, EveryCorpusEdgeAndBenchmarkScriptRoundTrips) {
    if (!std::filesystem::exists(kShared)) GTEST_SKIP() << "the shared Squirrel corpus is not present";
    int scripts = 0;
    for (const char* folder : {"tests", "edge", "bench"}) {
        for (const auto& entry : std::filesystem::directory_iterator(kShared / folder)) {
            if (entry.path().extension() != ".nut") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            squirrel::CompileError error;
            // Scripts that do not compile are skipped and not counted, so at least 51 must compile
            // for the test to pass.
            if (!squirrel::compileChunk(vm, source, entry.path().filename().string(), proto, error)) continue;
            EXPECT_TRUE(roundTrips(*static_cast<FuncProto*>(proto.o))) << entry.path();
            ++scripts;
        }
    }
    EXPECT_GT(scripts, 50);
}

TEST_F(BytecodeTest, EveryTruncationIsRefused) {
    std::string bytes;
    ASSERT_TRUE(squirrel::writeBytecode(compile("local f = function(a, b) { return a + b; }\nreturn f(1, 2);"), bytes));
    Value back;
    // Every prefix shorter than the whole file is refused, and so is one extra byte, so the reader
    // accepts only the exact length.
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(squirrel::readBytecode(bytes.substr(0, length), back)) << length;
    EXPECT_FALSE(squirrel::readBytecode(bytes + "x", back));
    EXPECT_TRUE(squirrel::readBytecode(bytes, back));
}

// One damage done to a compiled function that has a trap, a foreach and a local.
struct DamageCase {
    const char* name;
    void (*damage)(FuncProto&);
};

class BytecodeDamageTest : public BytecodeTest, public ::testing::WithParamInterface<DamageCase> {};

// The undamaged function must round-trip first, so a refusal afterwards comes from the damage
// alone.
TEST_P(BytecodeDamageTest, IsRefused) {
    FuncProto& p =
        compile("local t = [], u = []; try { t.append(1); } catch (e) {} foreach (v in t) u.append(v); return u;");
    ASSERT_TRUE(roundTrips(p));
    GetParam().damage(p);
    EXPECT_FALSE(roundTrips(p));
}

// Returns a reference so the damage can overwrite the instruction in place. When the opcode is
// absent, it records a failure and still returns the first instruction so the caller has one to
// write to.
uint32_t& firstOf(FuncProto& p, squirrel::OpCode op) {
    for (uint32_t& i : p.code)
        if (squirrel::opOf(i) == op) return i;
    ADD_FAILURE() << "no such instruction";
    return p.code.front();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BytecodeDamageTest,
    ::testing::Values(
        DamageCase{"unknown_opcode", [](FuncProto& p) { p.code.front() = squirrel::OP_COUNT; }},
        DamageCase{"register_past_frame",
                   [](FuncProto& p) { p.code.front() = squirrel::encodeABC(squirrel::OP_LOADNULL, p.maxRegs, 0, 0); }},
        DamageCase{"null_run_past_frame",
                   [](FuncProto& p) { p.code.front() = squirrel::encodeABC(squirrel::OP_LOADNULL, 0, p.maxRegs, 0); }},
        DamageCase{"constant_past_table",
                   [](FuncProto& p) {
                       // A constant index equal to the table size is one past its last entry.
                       p.code.front() = squirrel::encodeABx(squirrel::OP_LOADK, 0, uint32_t(p.constants.size()));
                   }},
        DamageCase{"jump_past_end",
                   [](FuncProto& p) {
                       // An offset of code.size() above the bias, taken from the first
                       // instruction, lands past the last instruction.
                       p.code.front() = squirrel::encodeABx(squirrel::OP_JMP, 0, squirrel::kBiasSBx + p.code.size());
                   }},
        DamageCase{
            "jump_before_start",
            [](FuncProto& p) { p.code.front() = squirrel::encodeABx(squirrel::OP_JMP, 0, squirrel::kBiasSBx - 2); }},
        DamageCase{"pop_of_no_trap",
                   [](FuncProto& p) { p.code.front() = squirrel::encodeABC(squirrel::OP_POPTRAP, 0, 0, 0); }},
        DamageCase{"trap_never_pushed",
                   [](FuncProto& p) {
                       // With the PUSHTRAP gone, the function's POPTRAP has no trap to pop.
                       firstOf(p, squirrel::OP_PUSHTRAP) = squirrel::encodeABC(squirrel::OP_LOADNULL, 0, 0, 0);
                   }},
        DamageCase{"runs_off_the_end",
                   [](FuncProto& p) {
                       // Every RETURN is replaced, so nothing ends the function before control
                       // runs past its last instruction.
                       for (uint32_t& i : p.code)
                           if (squirrel::opOf(i) == squirrel::OP_RETURN)
                               i = squirrel::encodeABC(squirrel::OP_LOADNULL, 0, 0, 0);
                   }},
        DamageCase{"skips_past_the_end",
                   [](FuncProto& p) {
                       // A two-instruction body in which the only instruction after FOREACH is the
                       // final RETURN.
                       p.code = {squirrel::encodeABC(squirrel::OP_FOREACH, 0, 0, 0),
                                 squirrel::encodeABC(squirrel::OP_RETURN, 0, 0, 0)};
                   }},
        DamageCase{"foreach_without_its_jump",
                   [](FuncProto& p) {
                       // The instruction right after the FOREACH is overwritten.
                       uint32_t* step = &firstOf(p, squirrel::OP_FOREACH);
                       step[1] = squirrel::encodeABC(squirrel::OP_LOADNULL, 0, 0, 0);
                   }},
        DamageCase{"callee_local_past_frame",
                   [](FuncProto& p) {
                       uint32_t& call = firstOf(p, squirrel::OP_CALL);
                       // Keeps the low 24 bits of the CALL and puts (maxRegs + 1) << 1 in the top
                       // byte. With maxRegs 4, for example, the top byte becomes 10.
                       call = (call & 0x00FFFFFFu) | ((p.maxRegs + 1u) << 1 << 24);
                   }},
        DamageCase{"local_outside_frame", [](FuncProto& p) { p.locals.front().reg = p.maxRegs; }},
        DamageCase{"missing_parameter_name", [](FuncProto& p) { p.paramNames.clear(); }},
        DamageCase{"more_defaults_than_parameters", [](FuncProto& p) { p.nDefaults = p.nParams; }},
        DamageCase{"frame_smaller_than_parameters", [](FuncProto& p) { p.maxRegs = 0; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
