// Fuzz target: loads arbitrary bytes as a host loads a script file and runs whatever the loader
// accepts, with a step limit. Any input must be refused or run to an end (a return or a script
// error): never a crash, a hang or a sanitizer report. The saved inputs are bytecode files, where the
// verifier is what stands between these bytes and the interpreter; inputs that lose the bytecode
// magic are compiled as source, as the loader does (the compiler's own fuzz target covers source).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "squirrel/squirrel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    squirrel::VirtualMachine machine;
    machine.setPrintFunction([](std::string_view) {});
    machine.limitSteps(20000);
    if (squirrel::LoadedScript script =
            machine.loadScript(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.cnut"))
        machine.run(script);
    return 0;
}
