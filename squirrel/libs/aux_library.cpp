/*
 * Installs a machine's two standard error handlers and prints the running thread's call stack.
 * Compile errors go to printCompileError, which formats one line and writes it through vm.print.
 * Runtime errors go to a native closure wrapping standardErrorHandler.
 */
#include "squirrel/libs/aux_library.h"

#include <string>

#include "squirrel/machine_access.h"

namespace squirrel::libs {

namespace {

// Fills in the single-line compile-error format. The numbers are converted with std::to_string, so
// a column of 0 on the first line prints as "(0)".
void printCompileError(Vm& vm, std::string_view source, int32_t line, int32_t column, std::string_view message) {
    vm.print(std::string(source) + " line = (" + std::to_string(line) + ") column = (" + std::to_string(column) +
             ") : error " + std::string(message) + "\n");
}

}  // namespace

void setErrorHandlers(VirtualMachine& machine) {
    Vm& vm = vmOf(machine);
    vm.errorHandler = Value(static_cast<Object*>(newNative(standardErrorHandler, "errorhandler", 0, nullptr)));
    vm.compilerErrorHandler = printCompileError;
}

void printCallStack(VirtualMachine& machine) {
    squirrel::printCallStack(*vmOf(machine).current);
}

}  // namespace squirrel::libs
