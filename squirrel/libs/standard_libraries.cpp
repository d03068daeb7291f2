// The libraries in the reference's registration order: blob before io, which makes blobs.

#include "squirrel/libs/standard_libraries.h"

#include "squirrel/libs/blob_library.h"
#include "squirrel/libs/io_library.h"
#include "squirrel/libs/math_library.h"
#include "squirrel/libs/string_library.h"
#include "squirrel/libs/system_library.h"
#include "squirrel/machine_access.h"

namespace squirrel::libs {

void registerGameLibraries(VirtualMachine& machine) {
    Vm& vm = vmOf(machine);
    registerBlobLibrary(vm);
    registerIoLibrary(vm);
    registerMathLibrary(vm);
    registerStringLibrary(vm);
}

void registerInterpreterLibraries(VirtualMachine& machine) {
    registerGameLibraries(machine);
    registerSystemLibrary(vmOf(machine));
}

}  // namespace squirrel::libs
