#pragma once

// UTF-8 to code points, for laying out glyphs.

#include <string>
#include <string_view>

namespace platform {

// Each malformed byte becomes U+FFFD, so every input can be drawn.
std::u32string decodeUtf8(std::string_view text);

}  // namespace platform
