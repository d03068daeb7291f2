#pragma once
// The block a pad plug-in's `GetInput` export fills, laid out as the plug-ins expect.

#include <cstdint>

namespace engine {

struct PAD_STATE {
    int32_t x;           // horizontal axis: only the sign counts (negative = left)
    int32_t y;           // vertical axis: negative = up
    uint8_t buttons[8];  // non-zero = pressed, by pad button number
};
static_assert(sizeof(PAD_STATE) == 16);

// `GetInput`: fills the block; non-zero when it did.
using PadReader = uint8_t (*)(PAD_STATE*);

}  // namespace engine
