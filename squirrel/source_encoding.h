#pragma once
// Script source files as the loader reads them: plain bytes, or UTF-8 after a byte-order mark, or
// UCS-2 little- or big-endian after its byte-order mark, converted to UTF-8 byte strings.

#include <string>
#include <string_view>

namespace squirrel {

// The source text of a file's bytes. A trailing odd byte of UCS-2 text is dropped.
std::string decodeSourceText(std::string_view bytes);

}  // namespace squirrel
