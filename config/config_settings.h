#pragma once
// The settings the dialog edits: the display settings of "init.dat" and the keys and pad buttons
// of "input.dat", read when the dialog opens and written when the player confirms it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/settings/init_file.h"
#include "platform/settings/input_file.h"

namespace config {

struct ConfigSettings {
    platform::Settings display;
    platform::InputAssignment input;

    // Both files from the working directory. The dialog keeps init.dat's four bytes only when its
    // version is 1 (the defaults stand otherwise, the version is kept); missing or short files give
    // the defaults of what they lack.
    static ConfigSettings read();
    // Replaces both files whole; a file that cannot be written is left as it was and named, with
    // the reason, in the text returned. Nothing when both were written.
    std::optional<std::string> write() const;
};

// The key a character typed into a key field assigns: printable ASCII upper-cased, Enter 0x0D,
// Backspace 0x08. Nothing for Escape, Tab, other control characters and anything beyond ASCII.
std::optional<uint8_t> capturedKey(char32_t typed);

// What a key field shows: the key's one character (0 shows nothing, a byte that is no character
// on its own a question mark).
std::string keyText(uint8_t key);
// What a pad field shows: the number, then "ボタン".
std::string padText(int32_t button);

}  // namespace config
