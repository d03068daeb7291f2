/*
 * Converts text between CP932 and UTF-8 with iconv. Each call builds its own Converter, which owns
 * one iconv handle. convert drains input through a 256-byte buffer. The strict functions give up
 * at the first bad sequence, while the lossy one replaces each bad byte with '?' and carries on.
 */
#include "platform/shift_jis.h"

#include <iconv.h>

#include <cerrno>

namespace platform {
namespace {

// Converts as much as it can; returns false at the first byte sequence that cannot be converted,
// leaving `in` there.
bool convert(iconv_t converter, std::string_view& in, std::string& out) {
    char buffer[256];
    while (!in.empty()) {
        char* source = const_cast<char*>(in.data());
        size_t sourceLeft = in.size();
        char* target = buffer;
        size_t targetLeft = sizeof buffer;
        const size_t result = iconv(converter, &source, &sourceLeft, &target, &targetLeft);
        out.append(buffer, target - buffer);
        in.remove_prefix(in.size() - sourceLeft);
        // E2BIG only means the buffer filled: its output is already appended and the loop resumes
        // where iconv stopped. Any other error, such as a bad or incomplete sequence, ends
        // conversion.
        if (result == static_cast<size_t>(-1) && errno != E2BIG) return false;
    }
    return true;
}

class Converter {
public:
    explicit Converter(const char* to = "UTF-8", const char* from = "CP932") : handle_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) iconv_close(handle_);
    }
    bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t handle() const { return handle_; }

private:
    iconv_t handle_;
};

}  // namespace

std::optional<std::string> shiftJisToUtf8(std::string_view shiftJis) {
    Converter converter;
    std::string out;
    if (!converter.valid() || !convert(converter.handle(), shiftJis, out)) return std::nullopt;
    return out;
}

std::optional<std::string> utf8ToShiftJis(std::string_view utf8) {
    Converter converter("CP932", "UTF-8");
    std::string out;
    if (!converter.valid() || !convert(converter.handle(), utf8, out)) return std::nullopt;
    return out;
}

std::string shiftJisToUtf8Lossy(std::string_view shiftJis) {
    Converter converter;
    std::string out;
    while (!shiftJis.empty()) {
        // After a failure one byte becomes '?' and the converter's shift state is reset before
        // resuming; with no usable converter every byte becomes '?'.
        if (converter.valid() && convert(converter.handle(), shiftJis, out)) break;
        out += '?';
        shiftJis.remove_prefix(1);
        if (converter.valid()) iconv(converter.handle(), nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

}  // namespace platform
