#pragma once
// The string library: format, strip, lstrip, rstrip, split and the `regexp` class (match, search,
// capture, subexpcount), binding the pieces of squirrel/stdlib.

#include "squirrel/vm.h"

namespace squirrel::libs {

void registerStringLibrary(Vm& vm);

}  // namespace squirrel::libs
