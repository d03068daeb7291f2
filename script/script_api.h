#pragma once
// The script API: the two classes and the 50 global functions every scene's machine gets, in their
// registration order, with the binding's exact argument checks (native_binding.h).

#include "squirrel/squirrel.h"

namespace script {

class ScriptHost;

// False when the machine ran out of memory.
bool registerScriptApi(squirrel::VirtualMachine& machine, ScriptHost& host);

}  // namespace script
