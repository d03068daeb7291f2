#pragma once
// Serializes a compiled function and its nested functions into the bytecode file format.

#include <string>

#include "squirrel/objects.h"

namespace squirrel {

// Appends the whole file to `out`; false when a constant has a type the format cannot hold.
bool writeBytecode(const FuncProto& proto, std::string& out);

}  // namespace squirrel
