#pragma once
// What a host registers: the game runtime the io, blob, math and string libraries; the `sq`
// interpreter those and the system library, as the reference interpreter does.

#include "squirrel/squirrel.h"

namespace squirrel::libs {

void registerGameLibraries(VirtualMachine& machine);
void registerInterpreterLibraries(VirtualMachine& machine);

}  // namespace squirrel::libs
