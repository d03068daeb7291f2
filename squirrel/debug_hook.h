#pragma once
// The debug hook (setdebughook): a function the interpreter calls with (event, source, line, function
// name) and the root table as `this`, on every new source line of code compiled with debug information
// ('l', see OP_LINE), and on every call ('c') and return ('r') of a script function. Native functions
// raise no events, and none are raised while the hook itself runs.

#include "squirrel/vm.h"

namespace squirrel {

// Installs `hook` (a function) or, with null, removes it.
void setDebugHook(Vm& vm, const Value& hook);
// Calls the hook with `event` for the script function running in `thread`'s top frame, at the line of
// the instruction before its saved pc (the first line when it has not started), above that frame's
// registers. An error the hook raises travels on from here, as the hooked code's error.
[[gnu::cold]] void callDebugHook(Thread& thread, char event);

}  // namespace squirrel
