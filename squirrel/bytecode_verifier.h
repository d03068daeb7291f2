#pragma once
// Checks that a function read from a bytecode file is safe to run: the interpreter trusts compiled
// code, so every operand must name an existing register, constant, nested function or free
// variable, every jump must land inside the code, traps must be pushed before they are popped, and
// the code must not run off its end. Nested functions are checked by their own call.

#include "squirrel/objects.h"

namespace squirrel {

bool verifyFunction(const FuncProto& proto);

}  // namespace squirrel
