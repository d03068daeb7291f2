#pragma once
// The compiled form of a function as text: `sq -d FILE` prints it, and compiler tests compare it.

#include <string>

#include "squirrel/objects.h"

namespace squirrel {

// One block per function, the nested functions after their parent, each numbered by its path
// (main, main.0, main.0.1...): a header, then one line per instruction ("  pc line  NAME operands"),
// the operands shown by what their fields hold (R registers, K constants with their values, U free
// variables, F nested functions, jump targets as "-> pc").
std::string disassemble(const FuncProto& proto);

}  // namespace squirrel
