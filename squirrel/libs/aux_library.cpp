#include "squirrel/libs/aux_library.h"

#include <string>

#include "squirrel/vm.h"

namespace squirrel::libs {

namespace {

void printCompileError(Vm& vm, std::string_view source, int32_t line, int32_t column, std::string_view message) {
    vm.print(std::string(source) + " line = (" + std::to_string(line) + ") column = (" + std::to_string(column) +
             ") : error " + std::string(message) + "\n");
}

}  // namespace

void setErrorHandlers(VirtualMachine& machine) {
    Vm& vm = machine.vm();
    vm.errorHandler = Value(static_cast<Object*>(newNative(standardErrorHandler, "errorhandler", 0, nullptr)));
    vm.compilerErrorHandler = printCompileError;
}

void printCallStack(VirtualMachine& machine) {
    Vm& vm = machine.vm();
    squirrel::printCallStack(*vm.current);
}

}  // namespace squirrel::libs
