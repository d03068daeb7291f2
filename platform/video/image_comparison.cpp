/*
 * Compares two images pixel by pixel, taking each pixel's largest difference over all four bytes,
 * alpha included; different sizes end the comparison at once with zero counts.
 */
#include "platform/video/image_comparison.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

ImageDifference compareImages(const Image& expected, const Image& actual, int tolerance) {
    ImageDifference difference;
    difference.sameSize = expected.width == actual.width && expected.height == actual.height;
    if (!difference.sameSize) return difference;
    for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
        int pixelDelta = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const int a = static_cast<int>((expected.pixels[i] >> shift) & 0xFF);
            const int b = static_cast<int>((actual.pixels[i] >> shift) & 0xFF);
            // Example: expected 0xFF102030 and actual 0xFF10202A give a pixel delta of 6, which
            // counts only when the tolerance is below 6.
            pixelDelta = std::max(pixelDelta, std::abs(a - b));
        }
        difference.largestChannelDelta = std::max(difference.largestChannelDelta, pixelDelta);
        if (pixelDelta > tolerance) ++difference.pixelsOverTolerance;
    }
    return difference;
}

}  // namespace platform
