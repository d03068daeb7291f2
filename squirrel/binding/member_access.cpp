// Member writes read the written value with each exact getter in turn; a float becomes an integer
// the way the VM converts one.

#include "squirrel/binding/member_access.h"

#include "squirrel/value.h"

namespace squirrel::binding {

namespace {

constexpr int32_t kValueArgument = 2;

}  // namespace

int32_t integerMemberValue(const NativeCall& call) {
    int32_t i;
    if (call.getInteger(kValueArgument, i)) return i;
    float f;
    return call.getFloat(kValueArgument, f) ? Value::floatToInt(f) : 0;
}

float floatMemberValue(const NativeCall& call) {
    float f;
    if (call.getFloat(kValueArgument, f)) return f;
    int32_t i;
    return call.getInteger(kValueArgument, i) ? static_cast<float>(i) : 0.0f;
}

bool boolMemberValue(const NativeCall& call) {
    bool b;
    return call.getBool(kValueArgument, b) && b;
}

}  // namespace squirrel::binding
