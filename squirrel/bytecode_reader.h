#pragma once
// Reads a bytecode file back into a compiled function, refusing anything damaged: short or
// oversized fields, unknown value types, trailing bytes, or code that verifyFunction() rejects.

#include <string_view>

#include "squirrel/objects.h"

namespace squirrel {

// True when `bytes` starts like a bytecode file (whether or not the rest is sound).
bool isBytecode(std::string_view bytes);
// The top-level function of the file in `protoOut`, or false.
bool readBytecode(std::string_view bytes, Value& protoOut);

}  // namespace squirrel
