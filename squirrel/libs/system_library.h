#pragma once
// The system library: getenv, system, clock, time, date, remove and rename. Only the `sq`
// interpreter registers it; the game runtime never does.

#include "squirrel/vm.h"

namespace squirrel::libs {

void registerSystemLibrary(Vm& vm);

}  // namespace squirrel::libs
