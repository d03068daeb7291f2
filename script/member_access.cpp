// Member writes read the written value with each exact getter in turn; a float becomes an integer
// the way the VM converts one.

#include "script/member_access.h"

namespace script {

namespace {

constexpr int32_t kValueArgument = 2;

}  // namespace

int32_t integerMemberValue(const squirrel::NativeCall& call) {
    int32_t i;
    if (call.getInteger(kValueArgument, i)) return i;
    float f;
    return call.getFloat(kValueArgument, f) ? squirrel::floatToInteger(f) : 0;
}

float floatMemberValue(const squirrel::NativeCall& call) {
    float f;
    if (call.getFloat(kValueArgument, f)) return f;
    int32_t i;
    return call.getInteger(kValueArgument, i) ? static_cast<float>(i) : 0.0f;
}

bool boolMemberValue(const squirrel::NativeCall& call) {
    bool b;
    return call.getBool(kValueArgument, b) && b;
}

}  // namespace script
