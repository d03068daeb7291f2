#pragma once

// Comparison of a rendered picture with a golden image, allowing each colour channel to differ by a
// small tolerance (font rasterizers and rounding vary slightly between library versions).

#include "platform/video/image.h"

namespace platform {

struct ImageDifference {
    bool sameSize = false;
    int pixelsOverTolerance = 0;  // pixels with at least one channel further off than the tolerance
    int largestChannelDelta = 0;  // over all pixels and channels

    bool matches() const { return sameSize && pixelsOverTolerance == 0; }
};

ImageDifference compareImages(const Image& expected, const Image& actual, int tolerance);

}  // namespace platform
