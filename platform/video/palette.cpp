/*
 * Builds the grey ramp: each of the 256 entries holds its own index in all three colour channels.
 */
#include "platform/video/palette.h"

namespace platform {

Palette greyRampPalette() {
    Palette palette;
    for (int i = 0; i < 256; ++i) {
        const auto level = static_cast<std::uint8_t>(i);
        palette[i] = {level, level, level, 1};
    }
    return palette;
}

}  // namespace platform
