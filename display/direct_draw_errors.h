#pragma once

// The result codes the display reports and the texts its error box shows for them: the codes are
// those of the original's display interface, so messages read as players of the games know them.

#include <cstdint>
#include <string_view>

namespace display {

inline constexpr std::int32_t kResultOk = 0;
// A surface could not be given its memory.
inline constexpr std::int32_t kResultOutOfMemory = static_cast<std::int32_t>(0x8007000E);
// A call was given an argument it cannot take (a texture larger than the device holds).
inline constexpr std::int32_t kResultInvalidParams = static_cast<std::int32_t>(0x80070057);
// No pixel format fits the request (no texture format for the display depth).
inline constexpr std::int32_t kResultInvalidPixelFormat = static_cast<std::int32_t>(0x88760091);

// The message for a result code; "その他" for any code without one of its own.
std::string_view directDrawErrorText(std::int32_t result);

}  // namespace display
