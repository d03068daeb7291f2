// Thin natives over the C library: a script's strings reach it as they are.

#include "squirrel/libs/system_library.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "squirrel/native_registration.h"

namespace squirrel::libs {

namespace {

// Copying into a std::string gives a zero-terminated buffer for the C calls, which read it only up
// to its first zero byte.
std::string stringArg(const Value& v) {
    return std::string(asString(v)->view());
}

// An unset variable makes getenv() return null, and the script gets null.
Value systemGetenv(Thread&, Value* args, int32_t) {
    const char* value = std::getenv(stringArg(args[1]).c_str());
    return value ? makeString(value) : Value();
}

// The status from std::system() is returned unchanged as an integer.
Value systemSystem(Thread&, Value* args, int32_t) {
    return Value(static_cast<int32_t>(std::system(stringArg(args[1]).c_str())));
}

Value systemClock(Thread&, Value*, int32_t) {
    // This is processor time in seconds. For example, 2500000 ticks with a CLOCKS_PER_SEC of
    // 1000000 gives 2.5.
    return Value(static_cast<float>(std::clock()) / CLOCKS_PER_SEC);
}

Value systemTime(Thread&, Value*, int32_t) {
    return Value(static_cast<int32_t>(std::time(nullptr)));
}

// date([time], [format]): the broken-down local ('l', the default) or UTC ('u') time.
Value systemDate(Thread&, Value* args, int32_t nargs) {
    // The time is in integer seconds. The format is compared as a character code, so any value
    // other than 'u' gives local time.
    std::time_t t = nargs > 1 ? static_cast<std::time_t>(args[1].toInt()) : std::time(nullptr);
    int32_t format = nargs > 2 ? args[2].toInt() : 'l';
    std::tm parts{};
    // The reentrant calls write into `parts`; a null result means the time could not be broken
    // down.
    bool ok = format == 'u' ? gmtime_r(&t, &parts) != nullptr : localtime_r(&t, &parts) != nullptr;
    if (!ok) raise("date() failed");
    TableObject* table = newTable(8);
    Value result(static_cast<Object*>(table));
    // tm_year counts from 1900, so 1900 is added back. month and yday stay zero-based, with
    // January as 0.
    const std::pair<const char*, int> slots[] = {
        {"sec", parts.tm_sec},   {"min", parts.tm_min},          {"hour", parts.tm_hour}, {"day", parts.tm_mday},
        {"month", parts.tm_mon}, {"year", parts.tm_year + 1900}, {"wday", parts.tm_wday}, {"yday", parts.tm_yday}};
    for (const auto& [name, value] : slots) table->set(makeString(name), Value(static_cast<int32_t>(value)));
    return result;
}

Value systemRemove(Thread&, Value* args, int32_t) {
    // Any nonzero result from remove() or rename() raises, and success returns null.
    if (std::remove(stringArg(args[1]).c_str()) != 0) raise("remove() failed");
    return Value();
}

Value systemRename(Thread&, Value* args, int32_t) {
    if (std::rename(stringArg(args[1]).c_str(), stringArg(args[2]).c_str()) != 0) raise("rename() failed");
    return Value();
}

// date's -1 allows zero or more script arguments, and its mask checks at most two numbers.
constexpr std::array kSystemFunctions{
    NativeDef{"getenv", systemGetenv, 2, ".s"},  NativeDef{"system", systemSystem, 2, ".s"},
    NativeDef{"clock", systemClock, 1, nullptr}, NativeDef{"time", systemTime, 1, nullptr},
    NativeDef{"date", systemDate, -1, ".nn"},    NativeDef{"remove", systemRemove, 2, ".s"},
    NativeDef{"rename", systemRename, 3, ".ss"},
};

}  // namespace

void registerSystemLibrary(Vm& vm) {
    // Only the functions are added; this library makes no class and no constants.
    addFunctions(vm.rootTable, kSystemFunctions);
}

}  // namespace squirrel::libs
