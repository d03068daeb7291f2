// Fuzz target: loads arbitrary bytes as a bytecode file and runs whatever the loader accepts, with a
// step limit. Any input must be refused or run to an end (a return or a script error): never a
// crash, a hang or a sanitizer report. The verifier is what stands between these bytes and the
// interpreter. (Source text is the compiler fuzz target's business.)

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "squirrel/bytecode_reader.h"
#include "squirrel/script_file.h"
#include "squirrel/squirrel.h"
#include "squirrel/vm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!squirrel::isBytecode(bytes)) return 0;
    squirrel::VirtualMachine machine;
    machine.setPrintFunction([](std::string_view) {});
    machine.vm().limitSteps(20000);
    machine.runGuarded([&](squirrel::Vm& vm) {
        squirrel::Value closure;
        if (!squirrel::loadScript(vm, bytes, "fuzz.cnut", false, closure, vm.lastError)) return false;
        squirrel::Value self = vm.rootTable;
        squirrel::callValue(vm.main(), closure, &self, 1, true);
        return true;
    });
    return 0;
}
