// The aux library's error handlers: a new machine reports nothing until they are installed; then
// compile and runtime errors print the standard reports, and the machine stays usable.

#include "squirrel/libs/aux_library.h"

#include <gtest/gtest.h>

#include <string>

#include "squirrel/squirrel.h"

namespace {

// One failing script: the lastError it leaves and what the installed handlers print for it.
struct ErrorCase {
    const char* name;
    const char* source;
    const char* lastError;
    const char* report;  // the whole report, or its first lines up to the call stack's first frame
};

// The compile report is one line with file, line and column; the runtime report adds the call
// stack and main's locals, x being null and this the root table.
const ErrorCase kErrorCases[] = {
    {"Compile", "local a = ;", "expression expected", "bad.nut line = (1) column = (11) : error expression expected\n"},
    {"Runtime", "local x = null;\nx.y;", "the index 'y' does not exist",
     "\nAN ERROR HAS OCCURED [the index 'y' does not exist]\n\nCALLSTACK\n*FUNCTION [main()] bad.nut line [2]\n"
     "\nLOCALS\n[x] NULL\n[this] TABLE\n"},
};

class ErrorHandlerTest : public ::testing::TestWithParam<ErrorCase> {
protected:
    ErrorHandlerTest() {
        vm.setPrintFunction([this](std::string_view text) { printed += text; });
    }
    squirrel::VirtualMachine vm;
    std::string printed;
};

// Without setErrorHandlers the failure still sets lastError but prints nothing.
TEST_P(ErrorHandlerTest, NothingIsReportedWithoutTheHandlers) {
    EXPECT_FALSE(vm.runBuffer(GetParam().source, "bad.nut"));
    EXPECT_EQ(vm.lastError(), GetParam().lastError);
    EXPECT_EQ(printed, "");
}

// After the report the machine must still run a new buffer, which prints 1 + 1 as "2".
TEST_P(ErrorHandlerTest, TheHandlersPrintTheStandardReport) {
    squirrel::libs::setErrorHandlers(vm);
    EXPECT_FALSE(vm.runBuffer(GetParam().source, "bad.nut"));
    EXPECT_EQ(vm.lastError(), GetParam().lastError);
    EXPECT_EQ(printed, GetParam().report);
    printed.clear();
    EXPECT_TRUE(vm.runBuffer("print(1 + 1);", "ok.nut"));
    EXPECT_EQ(printed, "2");
}

INSTANTIATE_TEST_SUITE_P(Errors, ErrorHandlerTest, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A handler set by the script with seterrorhandler replaces the installed one, so only "caught
// boom" is printed, with no standard report.
TEST(AuxLibraryTest, ScriptsCanReplaceTheRuntimeHandler) {
    squirrel::VirtualMachine vm;
    std::string printed;
    vm.setPrintFunction([&](std::string_view text) { printed += text; });
    squirrel::libs::setErrorHandlers(vm);
    EXPECT_FALSE(vm.runBuffer("seterrorhandler(function(e) { print(\"caught \" + e); });\nthrow \"boom\";", "t.nut"));
    EXPECT_EQ(printed, "caught boom");
}

// dump takes no script arguments (the count 1 covers this); the stack lists dump's native frame
// with line -1 first, then f and main, and LOCALS shows f's a and this, then main's this.
TEST(AuxLibraryTest, PrintCallStackShowsTheNativeCallersFrames) {
    squirrel::VirtualMachine vm;
    std::string printed;
    vm.setPrintFunction([&](std::string_view text) { printed += text; });
    vm.registerFunction(
        "dump", [&](squirrel::NativeCall&) { squirrel::libs::printCallStack(vm); }, 1);
    ASSERT_TRUE(vm.runBuffer("function f(a) { dump(); }\nf(7);", "s.nut"));
    EXPECT_EQ(printed,
              "\nCALLSTACK\n*FUNCTION [dump()] NATIVE line [-1]\n*FUNCTION [f()] s.nut line [1]\n"
              "*FUNCTION [main()] s.nut line [2]\n\nLOCALS\n[a] 7\n[this] TABLE\n[this] TABLE\n");
}

}  // namespace
