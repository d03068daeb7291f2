// The libraries in the reference's registration order: blob before io, which makes blobs.

#include "squirrel/libs/standard_libraries.h"

#include <string>

#include "squirrel/libs/blob_library.h"
#include "squirrel/libs/io_library.h"
#include "squirrel/libs/math_library.h"
#include "squirrel/script_file.h"
#include "squirrel/libs/string_library.h"
#include "squirrel/libs/system_library.h"
#include "squirrel/vm.h"

namespace squirrel::libs {

void registerGameLibraries(VirtualMachine& machine) {
    Vm& vm = machine.vm();
    registerBlobLibrary(vm);
    registerIoLibrary(vm);
    registerMathLibrary(vm);
    registerStringLibrary(vm);
}

void registerInterpreterLibraries(VirtualMachine& machine) {
    registerGameLibraries(machine);
    registerSystemLibrary(machine.vm());
}

bool runScriptFile(VirtualMachine& machine, std::string_view path) {
    return machine.runGuarded([path](Vm& vm) {
        Value closure;
        if (!loadScriptFile(vm, path, true, closure, vm.lastError)) return false;
        Value self = vm.rootTable;
        Thread& th = vm.main();
        th.suspendableDepth = th.nativeDepth + 1;
        callValue(th, closure, &self, 1, true);
        return true;
    });
}

}  // namespace squirrel::libs
