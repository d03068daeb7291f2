#pragma once
// The math library: abs, fabs, sqrt, the trigonometric, exponential and rounding functions, rand and
// srand, and the constants PI and RAND_MAX (stdlib/math_functions.h computes them).

#include "squirrel/vm.h"

namespace squirrel::libs {

void registerMathLibrary(Vm& vm);

}  // namespace squirrel::libs
