#pragma once
// The class `stream` that blob and file derive from, as in the original (`blob(1) instanceof stream`).

#include "squirrel/vm.h"

namespace squirrel::libs {

// The stream class, made and put in the root table on first use.
Value streamClass(Vm& vm);

}  // namespace squirrel::libs
