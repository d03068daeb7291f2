#pragma once
// The machine behind a VirtualMachine, for the interpreter's own libraries: they register their
// natives and handlers into it. The engine never reaches it (tests/squirrel/door_check.sh).

#include "squirrel/squirrel.h"
#include "squirrel/vm.h"

namespace squirrel {

Vm& vmOf(VirtualMachine& machine);

}  // namespace squirrel
