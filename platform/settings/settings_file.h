#pragma once
// Reading a settings file: only its first bytes matter, so a file of any size costs no more than
// those.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Up to `maxBytes` from the start of the game file `gamePath`; nothing when it cannot be opened or
// read.
std::optional<std::string> readSettingsFile(std::string_view gamePath, size_t maxBytes);

}  // namespace platform
