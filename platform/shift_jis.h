#pragma once
// Strings from game scripts and game file names are Shift-JIS bytes (code page 932). They stay
// bytes inside the engine and are converted only where they meet the desktop: window titles, file
// names on disk, drawn text.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The UTF-8 form of Shift-JIS text; nothing when the bytes are not valid Shift-JIS.
std::optional<std::string> shiftJisToUtf8(std::string_view shiftJis);
// As above, but invalid bytes become '?' so the result can always be shown.
std::string shiftJisToUtf8Lossy(std::string_view shiftJis);

// The Shift-JIS form of UTF-8 text; nothing when it is not valid UTF-8 or has a character that
// Shift-JIS cannot write.
std::optional<std::string> utf8ToShiftJis(std::string_view utf8);

// True when the byte starts a two-byte Shift-JIS character (whose second byte may be '\\').
constexpr bool isShiftJisLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

}  // namespace platform
