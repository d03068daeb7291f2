#pragma once
// INPUT_SAMPLE: one entry of the input ring, what the sampling thread saw at one moment.

#include <cstdint>

#include "engine/pad_state.h"

namespace input {

struct INPUT_SAMPLE {
    uint32_t time;                  // when it was taken, in the clock's milliseconds; 0 = empty
    uint8_t up, down, left, right;  // 1 while the arrow key is down
    uint8_t keys[4];                // 1 while the key of game button 1 to 4 is down
    uint8_t reserved[4];            // always 0
    engine::PAD_STATE pad;          // the latest block the pad reader filled (zero before the first)
};
static_assert(sizeof(INPUT_SAMPLE) == 32);

}  // namespace input
