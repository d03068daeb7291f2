#pragma once
// Golden-image checks: a picture is compared with a PNG kept beside the test, allowing a small
// difference per channel (text and blending may round differently between builds). With
// PLAYHOST_UPDATE_GOLDEN=1 in the environment the golden image is written instead, after a
// deliberate change. A mismatch saves the picture drawn in the temporary folder and names it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/video/image.h"
#include "platform/video/image_comparison.h"
#include "platform/video/png_image.h"

namespace testing_support {

inline void expectMatchesGolden(const platform::Image& actual, const std::filesystem::path& golden, int tolerance) {
    const char* update = std::getenv("PLAYHOST_UPDATE_GOLDEN");
    if (update != nullptr && std::strcmp(update, "1") == 0) {
        ASSERT_TRUE(platform::writePng(golden.string(), actual)) << golden;
        return;
    }
    const auto expected = platform::readPng(golden.string());
    ASSERT_TRUE(expected.has_value()) << "missing golden image " << golden;
    const platform::ImageDifference difference = platform::compareImages(*expected, actual, tolerance);
    if (!difference.matches()) {
        const std::filesystem::path drawn =
            std::filesystem::temp_directory_path() / golden.filename().replace_extension(".actual.png");
        platform::writePng(drawn.string(), actual);
        ADD_FAILURE() << difference.pixelsOverTolerance << " pixels differ from " << golden
                      << " (largest channel difference " << difference.largestChannelDelta << "); this run drew "
                      << drawn;
    }
}

}  // namespace testing_support
