// Fuzz target: compiles and runs arbitrary source with a step limit. Any input must end in a
// compile error, a runtime error or a normal return: never a crash, a hang or a sanitizer report.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "squirrel/squirrel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    squirrel::VirtualMachine machine;
    machine.setPrintFunction([](std::string_view) {});
    machine.limitSteps(20000);
    machine.runBuffer(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.nut");
    return 0;
}
