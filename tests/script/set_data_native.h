#pragma once
// The script function setData bound to a data store, as the engine binds it, so that tests, the fuzz
// target and the benchmarks can run a load text as a game's script does.

#include <string_view>

#include "script/data_store.h"
#include "script/native_binding.h"
#include "squirrel/squirrel.h"

namespace testing_support {

inline void bindSetData(squirrel::VirtualMachine& vm, script::DataStore& store) {
    vm.registerFunction(
        "setData",
        [&store](squirrel::NativeCall& call) {
            std::string_view key, value;
            if (!call.getString(1, key) || !call.getString(2, value)) return call.fail(script::kIncorrectArgument);
            store.setData(key, value);
        },
        3);
}

}  // namespace testing_support
