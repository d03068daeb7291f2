#pragma once
// What a host registers: the game runtime the io, blob, math and string libraries; the `sq`
// interpreter those and the system library, as the reference interpreter does. And running a
// script file the way dofile() does, as one guarded entry of the embedding interface.

#include <string_view>

#include "squirrel/squirrel.h"

namespace squirrel::libs {

void registerGameLibraries(VirtualMachine& machine);
void registerInterpreterLibraries(VirtualMachine& machine);

// Loads the file like loadfile() (compile errors printed as reports) and runs it with the root table
// as `this`. Returns false with lastError() set on any failure.
bool runScriptFile(VirtualMachine& machine, std::string_view path);

}  // namespace squirrel::libs
