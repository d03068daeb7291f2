// Byte-order marks decide the encoding; without one the bytes are the text.

#include "squirrel/source_encoding.h"

#include <cstdint>

namespace squirrel {

namespace {

// Encodes one 16-bit unit as one to three UTF-8 bytes, since nothing above 0xFFFF reaches it;
// 0x20AC, for example, gives E2 82 AC. A surrogate is encoded on its own, as any other unit.
void appendUtf8(uint32_t unit, std::string& out) {
    if (unit < 0x80) {
        out += static_cast<char>(unit);
    } else if (unit < 0x800) {
        out += static_cast<char>(0xC0 | (unit >> 6));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (unit >> 12));
        out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    }
}

std::string decodeUcs2(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    // Stepping while k + 1 is still in range drops a trailing odd byte; three bytes give one unit.
    for (size_t k = 0; k + 1 < bytes.size(); k += 2) {
        auto first = static_cast<uint8_t>(bytes[k]), second = static_cast<uint8_t>(bytes[k + 1]);
        appendUtf8(bigEndian ? (first << 8 | second) : (second << 8 | first), out);
    }
    return out;
}

}  // namespace

std::string decodeSourceText(std::string_view bytes) {
    // The UTF-8 mark is only removed, and the bytes after it are kept as they are. Text without
    // any mark is returned unchanged.
    if (bytes.starts_with("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE")) return decodeUcs2(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return decodeUcs2(bytes.substr(2), true);
    return std::string(bytes);
}

}  // namespace squirrel
