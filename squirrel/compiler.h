#pragma once
// Source text to a function prototype: parses, then generates register bytecode.

#include <string_view>

#include "squirrel/lexer.h"
#include "squirrel/vm.h"

namespace squirrel {

// Compiles a chunk; the result is the prototype of a function taking only `this`.
// Constants and enumerations are added to the VM's const table as they are declared.
bool compileChunk(Vm& vm, std::string_view source, std::string_view sourceName, Value& protoOut, CompileError& error);

}  // namespace squirrel
