#pragma once

// The result codes the display reports and the texts its error box shows for them: the codes are
// those of the original's display interface, so messages read as players of the games know them.

#include <cstdint>
#include <string_view>

namespace display {

inline constexpr std::int32_t kResultOk = 0;
// A surface could not be given its memory.
inline constexpr std::int32_t kResultOutOfMemory = static_cast<std::int32_t>(0x8007000E);

// The message for a result code; "その他" for any code without one of its own.
std::string_view directDrawErrorText(std::int32_t result);

}  // namespace display
