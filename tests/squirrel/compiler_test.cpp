// What the compiler makes of a statement, read from its disassembly: the fused and immediate forms the
// interpreter's speed rests on, and the forms that keep the original's meaning.

#include "squirrel/compiler.h"

#include <gtest/gtest.h>

#include <string>

#include "squirrel/disassembler.h"
#include "tests/support/test_cases.h"

namespace {

struct FormCase {
    const char* name;
    const char* source;
    const char* expected;  // a line of the main function's disassembly, without its pc and line
};

void PrintTo(const FormCase& c, std::ostream* out) {
    *out << c.name << ": " << c.source;
}

class CompilerFormTest : public ::testing::TestWithParam<FormCase> {
protected:
    squirrel::Vm vm{1024};
};

TEST_P(CompilerFormTest, MakesTheInstruction) {
    squirrel::Value proto;
    squirrel::CompileError error;
    ASSERT_TRUE(squirrel::compileChunk(vm, GetParam().source, "forms.nut", proto, error)) << error.message;
    const std::string listing = squirrel::disassemble(*static_cast<squirrel::FuncProto*>(proto.o));
    EXPECT_NE(listing.find(std::string("]  ") + GetParam().expected + "\n"), std::string::npos) << listing;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CompilerFormTest,
    ::testing::Values(
        FormCase{"add_small_integer", "local x = 1; local y = x + 5;", "ADDI R2, R1, 5"},
        // `x + (-1)` stays an addition (metamethods and string concatenation see -1)
        FormCase{"add_negative_integer", "local x = 1; local y = x + (-1);", "ADDI R2, R1, -1"},
        FormCase{"subtract_small_integer", "local x = 1; local y = x - 1;", "SUBI R2, R1, 1"},
        FormCase{"decrement_local", "local x = 1; x--;", "SUBI R1, R1, 1"},
        FormCase{"compound_add_small_integer", "local x = 1; x += 2;", "ADDI R1, R1, 2"},
        FormCase{"compound_subtract_small_integer", "local x = 1; x -= 3;", "SUBI R1, R1, 3"},
        FormCase{"compound_with_a_constant", "local x = 1; x %= 1000;", "MODK R1, R1, K0(1000)"},
        FormCase{"member_compound_add", "local t = {n = 1}\nt.n += 3;", "ADDI R2, R2, 3"},
        FormCase{"compare_with_small_integer_and_jump", "local x = 1; if (x < 5) x = 2;", "JCMPI R1, 5, <"},
        FormCase{"compare_two_registers_and_jump", "local x = 1, y = 2; while (x <= y) x++;", "JCMP R1, R2, not <="},
        FormCase{"arithmetic_with_a_constant", "local x = 1.5; local y = x * 2.5;", "MULK R2, R1, K1(2.5)"},
        FormCase{"member_read_by_constant_key", "local t = {}\nlocal v = t.size;", "GETK R2, R1, K0(\"size\")"},
        FormCase{"member_store_by_constant_key", "local t = {}\nt.size = 3;", "SETK R1, K0(\"size\"), R2"},
        // the store of an increment or a compound assignment ignores a failure, as the original's does
        FormCase{"member_increment_store", "local t = {n = 1}\nt.n++;", "SETKQ R1, K0(\"n\"), R2"},
        FormCase{"method_call_by_constant_key", "local t = {}\nt.f();", "PREPCALLK R2, R1, K0(\"f\")"},
        // a function called straight from its local: C names the local (its register + 1) after the flag bit
        FormCase{"call_from_a_local", "local f = null; f(1);", "CALL R2, 2, 5"},
        FormCase{"tail_call", "function g() { return 1; } return g();", "TAILCALL R1, 1, 1"},
        FormCase{"parent_read", "local t = {}\nlocal p = t.parent;", "GETPARENT R2, R1"},
        FormCase{"global_read", "local v = print;", "GETENV R1, K0(\"print\")"},
        FormCase{"root_read", "local v = ::print;", "GETROOT R1, K0(\"print\")"}),
    testing_support::NameField());

}  // namespace
