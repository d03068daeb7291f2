// Every math function takes numbers ("n" masks): floats for the float functions, integers for abs
// and srand, converted as the VM converts numbers.

#include "squirrel/libs/math_library.h"

#include <array>

#include "squirrel/native_registration.h"
#include "squirrel/stdlib/math_functions.h"

namespace squirrel::libs {

namespace {

// The C function is a template argument, so each instantiation is a separate native with no stored
// state. args[0] is `this`, so the one script argument is args[1]. The ".n" mask has already made
// it a number, and toFloat() turns an integer into a float.
template <float (*function)(float)>
Value unary(Thread&, Value* args, int32_t) {
    return Value(function(args[1].toFloat()));
}

// The same as unary(), with the two script arguments in args[1] and args[2]. For example, pow(2,
// 10) passes 2.0f and 10.0f and returns the float 1024.
template <float (*function)(float, float)>
Value binary(Thread&, Value* args, int32_t) {
    return Value(function(args[1].toFloat(), args[2].toFloat()));
}

// The argument goes through toInt() first, so abs gives an integer even when it is passed a float.
Value mathAbs(Thread&, Value* args, int32_t) {
    return Value(stdlib::abs(args[1].toInt()));
}

Value mathRand(Thread&, Value*, int32_t) {
    return Value(stdlib::rand());
}

// srand gives back null, which is the default Value.
Value mathSrand(Thread&, Value* args, int32_t) {
    stdlib::srand(args[1].toInt());
    return Value();
}

// paramsCheck counts `this`, so 2 means exactly one script argument, and each mask begins with '.'
// so that any `this` is accepted. rand has no mask, so newNative() records no type checks for it.
constexpr std::array kMathFunctions{
    NativeDef{"abs", mathAbs, 2, ".n"},
    NativeDef{"fabs", unary<stdlib::fabs>, 2, ".n"},
    NativeDef{"sqrt", unary<stdlib::sqrt>, 2, ".n"},
    NativeDef{"sin", unary<stdlib::sin>, 2, ".n"},
    NativeDef{"cos", unary<stdlib::cos>, 2, ".n"},
    NativeDef{"tan", unary<stdlib::tan>, 2, ".n"},
    NativeDef{"asin", unary<stdlib::asin>, 2, ".n"},
    NativeDef{"acos", unary<stdlib::acos>, 2, ".n"},
    NativeDef{"atan", unary<stdlib::atan>, 2, ".n"},
    NativeDef{"atan2", binary<stdlib::atan2>, 3, ".nn"},
    NativeDef{"exp", unary<stdlib::exp>, 2, ".n"},
    NativeDef{"log", unary<stdlib::log>, 2, ".n"},
    NativeDef{"log10", unary<stdlib::log10>, 2, ".n"},
    NativeDef{"pow", binary<stdlib::pow>, 3, ".nn"},
    NativeDef{"floor", unary<stdlib::floor>, 2, ".n"},
    NativeDef{"ceil", unary<stdlib::ceil>, 2, ".n"},
    NativeDef{"rand", mathRand, 1, nullptr},
    NativeDef{"srand", mathSrand, 2, ".n"},
};

}  // namespace

// The constants go into the same root table that addFunctions() has just filled. The cast assumes
// that rootTable holds a table object.
void registerMathLibrary(Vm& vm) {
    addFunctions(vm.rootTable, kMathFunctions);
    auto* root = static_cast<TableObject*>(vm.rootTable.o);
    root->set(makeString("PI"), Value(stdlib::kPi));
    root->set(makeString("RAND_MAX"), Value(stdlib::kRandMax));
}

}  // namespace squirrel::libs
