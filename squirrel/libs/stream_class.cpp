// The stream class holds the stream methods by name only: blob and file bring their own, so the
// class's own methods run only for an instance of a script class derived from `stream` itself, which
// has no stream behind it.

#include "squirrel/libs/stream_class.h"

#include <array>

#include "squirrel/native_registration.h"

namespace squirrel::libs {

namespace {

Value noStream(Thread&, Value*, int32_t) {
    raise("invalid type tag");
}

constexpr std::array kStreamMethods{
    NativeDef{"readblob", noStream, 2, "xn"},  NativeDef{"readn", noStream, 2, "xn"},
    NativeDef{"writeblob", noStream, 2, "xx"}, NativeDef{"writen", noStream, 3, "xnn"},
    NativeDef{"seek", noStream, -2, "xnn"},    NativeDef{"tell", noStream, 1, "x"},
    NativeDef{"len", noStream, 1, "x"},        NativeDef{"eos", noStream, 1, "x"},
    NativeDef{"flush", noStream, 1, "x"},
};

// Where the class is kept, out of the scripts' reach.
Value streamClassKey() {
    return makeString("std.class.stream");
}

}  // namespace

Value streamClass(Vm& vm) {
    Value cls;
    if (rawGet(vm.registry, streamClassKey(), cls)) return cls;
    cls = Value(static_cast<Object*>(addNativeClass(vm, "stream", nullptr, kStreamMethods)));
    static_cast<TableObject*>(vm.registry.o)->set(streamClassKey(), cls);
    return cls;
}

}  // namespace squirrel::libs
