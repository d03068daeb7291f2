// Fuzzes format(): the input is the format string, applied to a fixed set of arguments of every kind
// (an integer, a float, a string, a value of no number or string kind, then nothing). Nothing may
// crash or overflow, whatever flags, widths, precisions and conversions appear.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "squirrel/stdlib/format.h"

namespace {

using squirrel::stdlib::FormatArgument;

// Cycles through integer, float, string and an unconvertible value, four times.
class FixedArguments final : public squirrel::stdlib::FormatArguments {
public:
    bool hasNext() const override { return next_ < 16; }
    FormatArgument nextInteger(int32_t& value) override {
        if (!hasNext()) return FormatArgument::kMissing;
        switch (next_++ % 4) {
            case 0:
                value = INT32_MIN;
                return FormatArgument::kOk;
            case 1:
                value = 7;
                return FormatArgument::kOk;
            default:
                return FormatArgument::kWrongType;
        }
    }
    FormatArgument nextFloat(float& value) override {
        if (!hasNext()) return FormatArgument::kMissing;
        switch (next_++ % 4) {
            case 0:
                value = -2147483648.0f;
                return FormatArgument::kOk;
            case 1:
                value = 3.4e38f;
                return FormatArgument::kOk;
            default:
                return FormatArgument::kWrongType;
        }
    }
    FormatArgument nextString(std::string_view& value) override {
        if (!hasNext()) return FormatArgument::kMissing;
        if (next_++ % 4 != 2) return FormatArgument::kWrongType;
        value = std::string_view("text\0with nul", 13);
        return FormatArgument::kOk;
    }

private:
    int next_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FixedArguments arguments;
    std::string out;
    squirrel::stdlib::format(std::string_view(reinterpret_cast<const char*>(data), size), arguments, out);
    return 0;
}
