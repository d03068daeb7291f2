/*
 * Turns scripted input key names into virtual-key codes, trying one-character names, the fixed
 * name table, vk:0x codes and function keys in that order; nothing else matches.
 */
#include "platform/virtual_keys.h"

#include <array>
#include <charconv>

namespace platform {
namespace {

struct KeyName {
    std::string_view name;
    uint8_t key;
};

// Matched exactly, so only lower-case spellings are found: "Up" or "ENTER" give nothing.
constexpr std::array kKeyNames{
    KeyName{"up", kVkUp},         KeyName{"down", kVkDown},      KeyName{"left", kVkLeft},
    KeyName{"right", kVkRight},   KeyName{"space", kVkSpace},    KeyName{"enter", kVkReturn},
    KeyName{"escape", kVkEscape}, KeyName{"backspace", kVkBack},
};

// "vk:0xNN": a code of one or two hexadecimal digits.
std::optional<uint8_t> codeByNumber(std::string_view digits) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // Both hexadecimal cases parse: "1b" and "1B" give 0x1B, while "", "123" or "1g" are refused.
    if (digits.empty() || digits.size() > 2 || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return static_cast<uint8_t>(value);
}

}  // namespace

std::optional<uint8_t> virtualKeyByName(std::string_view name) {
    // A single character is never looked up further, so "f" is the letter F and a punctuation
    // character is refused.
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= '0' && c <= '9') return static_cast<uint8_t>(c);
        if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c);
        return std::nullopt;
    }
    for (const KeyName& known : kKeyNames) {
        if (known.name == name) return known.key;
    }
    if (name.starts_with("vk:0x")) return codeByNumber(name.substr(5));
    if (name.starts_with('f')) {
        unsigned number = 0;
        const std::string_view digits = name.substr(1);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // Never empty here, since one-character names have already returned; "f01" and "f13" are
        // refused, and "f12" gives 0x70 + 11 = 0x7B.
        if (error == std::errc() && end == digits.data() + digits.size() && digits[0] != '0' && number >= 1 &&
            number <= 12) {
            return static_cast<uint8_t>(kVkF1 + number - 1);
        }
    }
    return std::nullopt;
}

}  // namespace platform
