#pragma once
// A game file read whole into memory, for the readers that parse bytes: one open through the game
// file resolver, the size known before anything is allocated.

#include <cstddef>
#include <string>
#include <string_view>

namespace model {

struct GameFileBytes {
    bool opened = false;    // a regular file that could be opened and read
    bool tooLarge = false;  // longer than the limit: nothing was read
    std::string bytes;
};

// The whole file, or (tooLarge) nothing when it is longer than limit.
GameFileBytes readGameFileBytes(std::string_view path, std::size_t limit);

// At most the first maxBytes bytes of the file, for readers that need no more of it.
GameFileBytes readGameFileStart(std::string_view path, std::size_t maxBytes);

// Line number (from 1) of a byte offset of a text: one more than the line feeds before it.
std::size_t lineOfOffset(std::string_view text, std::size_t offset);

}  // namespace model
