/*
 * Holds one inline helper. In update mode it writes the golden image and returns without
 * comparing. Otherwise a missing golden stops the test at once, and a mismatch saves the drawn
 * frame to gtest's temp folder and records a failure.
 */
#pragma once
// Compares a presented frame with golden/NAME.png, allowing 2 per channel; with
// PLAYHOST_UPDATE_GOLDEN=1 in the environment the golden image is written instead.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/video/image.h"
#include "platform/video/image_comparison.h"
#include "platform/video/png_image.h"

namespace render3d::test {

inline void expectFrameMatchesGolden(const platform::Image& frame, const std::string& name) {
    const std::string path = "golden/" + name + ".png";
    const char* update = std::getenv("PLAYHOST_UPDATE_GOLDEN");
    // Only the exact value "1" turns on update mode; any other value, such as "true", still
    // compares.
    if (update != nullptr && std::strcmp(update, "1") == 0) {
        ASSERT_TRUE(platform::writePng(path, frame)) << path;
        return;
    }
    const auto golden = platform::readPng(path);
    ASSERT_TRUE(golden.has_value()) << "missing golden image " << path;
    const platform::ImageDifference difference = platform::compareImages(*golden, frame, 2);
    if (!difference.matches()) {
        const std::string actualPath = testing::TempDir() + name + ".actual.png";
        // The result of this write is ignored, so if the actual image cannot be saved the reported
        // failure is still the same.
        platform::writePng(actualPath, frame);
        // ADD_FAILURE rather than an assertion, so the rest of the calling test still runs.
        ADD_FAILURE() << difference.pixelsOverTolerance << " pixels differ from " << path << "; this run drew "
                      << actualPath;
    }
}

}  // namespace render3d::test
