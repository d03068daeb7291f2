#pragma once
// Windows virtual-key codes: the numbers `input.dat` stores and the engine asks the keyboard about.
// Letters and digits are their upper-case ASCII codes; the other keys have numbers of their own.
// The settings dialog stores the character a key types, so a punctuation character stands for the
// key whose code it equals (an apostrophe, 0x27, is the right arrow).

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

constexpr uint8_t kVkBack = 0x08;
constexpr uint8_t kVkTab = 0x09;
constexpr uint8_t kVkReturn = 0x0D;
constexpr uint8_t kVkShift = 0x10;
constexpr uint8_t kVkControl = 0x11;
constexpr uint8_t kVkMenu = 0x12;  // Alt
constexpr uint8_t kVkPause = 0x13;
constexpr uint8_t kVkCapital = 0x14;
constexpr uint8_t kVkEscape = 0x1B;
constexpr uint8_t kVkSpace = 0x20;
constexpr uint8_t kVkPrior = 0x21;  // Page Up
constexpr uint8_t kVkNext = 0x22;   // Page Down
constexpr uint8_t kVkEnd = 0x23;
constexpr uint8_t kVkHome = 0x24;
constexpr uint8_t kVkLeft = 0x25;
constexpr uint8_t kVkUp = 0x26;
constexpr uint8_t kVkRight = 0x27;
constexpr uint8_t kVkDown = 0x28;
constexpr uint8_t kVkSelect = 0x29;
constexpr uint8_t kVkExecute = 0x2B;
constexpr uint8_t kVkSnapshot = 0x2C;  // Print Screen
constexpr uint8_t kVkInsert = 0x2D;
constexpr uint8_t kVkDelete = 0x2E;
constexpr uint8_t kVkHelp = 0x2F;
constexpr uint8_t kVk0 = 0x30;  // to 0x39 for 9
constexpr uint8_t kVkA = 0x41;  // to 0x5A for Z
constexpr uint8_t kVkLeftWindows = 0x5B;
constexpr uint8_t kVkRightWindows = 0x5C;
constexpr uint8_t kVkApps = 0x5D;
constexpr uint8_t kVkSleep = 0x5F;
constexpr uint8_t kVkNumpad0 = 0x60;  // to 0x69 for 9
constexpr uint8_t kVkMultiply = 0x6A;
constexpr uint8_t kVkAdd = 0x6B;
constexpr uint8_t kVkSubtract = 0x6D;
constexpr uint8_t kVkDecimal = 0x6E;
constexpr uint8_t kVkDivide = 0x6F;
constexpr uint8_t kVkF1 = 0x70;  // to 0x87 for F24
constexpr uint8_t kVkF2 = 0x71;
constexpr uint8_t kVkNumLock = 0x90;
constexpr uint8_t kVkScroll = 0x91;
constexpr uint8_t kVkLeftShift = 0xA0;
constexpr uint8_t kVkRightShift = 0xA1;
constexpr uint8_t kVkLeftControl = 0xA2;
constexpr uint8_t kVkRightControl = 0xA3;
constexpr uint8_t kVkLeftMenu = 0xA4;
constexpr uint8_t kVkRightMenu = 0xA5;

// The key a scripted input file names: a letter or digit, up, down, left, right, space, enter,
// escape, backspace, f1 to f12, or vk:0xNN for any code. Nothing for another name.
std::optional<uint8_t> virtualKeyByName(std::string_view name);

}  // namespace platform
