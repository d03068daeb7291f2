/*
 * Round-trips images through writePng and readPng in the system temp folder, and checks the
 * tolerance and counts reported by compareImages. Surface pixels reach PNG through
 * imageFromSurface and come back as 0xAARRGGBB with full alpha, while an Image built from ARGB
 * pixels keeps the alpha it has. readPng gives an empty optional both for a missing file and for a
 * file whose valid signature is followed by junk.
 */
#include "platform/video/png_image.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/video/image_comparison.h"

namespace platform {
namespace {

std::string tempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

TEST(PngImageTest, SurfaceRoundTripsAsOpaqueRgb) {
    Surface surface(3, 2);
    surface.fill({0, 0, 1, 1}, 0x00123456);
    surface.fill({2, 1, 3, 2}, 0xAAFFFFFF);  // the unused top byte must not become transparency
    const std::string path = tempPath("playhost_png_surface.png");
    ASSERT_TRUE(writePng(path, imageFromSurface(surface)));
    const auto image = readPng(path);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->pixel(0, 0), 0xFF123456u);
    // (1,0) was never filled, so it comes back as opaque black.
    EXPECT_EQ(image->pixel(1, 0), 0xFF000000u);
    EXPECT_EQ(image->pixel(2, 1), 0xFFFFFFFFu);
}

TEST(PngImageTest, TranslucentPixelsKeepTheirAlpha) {
    const std::uint32_t pixels[] = {0x80FF0000, 0xFF00FF00};
    const std::string path = tempPath("playhost_png_alpha.png");
    ASSERT_TRUE(writePng(path, imageFromPixels(pixels, 2, 1, 8, PixelLayout::kArgb)));
    const auto image = readPng(path);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->pixel(0, 0), 0x80FF0000u);
    EXPECT_EQ(image->pixel(1, 0), 0xFF00FF00u);
}

TEST(PngImageTest, MissingOrBrokenFileReadsAsNothing) {
    EXPECT_FALSE(readPng(tempPath("playhost_no_such.png")).has_value());
    const std::string path = tempPath("playhost_not_a.png");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // A valid eight-byte PNG signature followed by junk, so the read must fail on the data after
    // the signature, not only on a bad header.
    std::fputs("\x89PNG\r\n\x1a\nbroken", file);
    std::fclose(file);
    EXPECT_FALSE(readPng(path).has_value());
}

TEST(ImageComparisonTest, ToleranceSizeAndCounts) {
    const Image expected{2, 1, {0xFF102030, 0xFF000000}};
    // close differs by 2 in red (0x10 → 0x12) and by 2 in green (0x20 → 0x1E), so tolerance 2
    // passes and 1 fails; far changes only the second pixel's blue from 0x00 to 0xFF, which gives
    // one pixel over tolerance and a largest delta of 255.
    const Image close{2, 1, {0xFF121E30, 0xFF000000}};
    const Image far{2, 1, {0xFF102030, 0xFF0000FF}};
    EXPECT_TRUE(compareImages(expected, close, 2).matches());
    EXPECT_FALSE(compareImages(expected, close, 1).matches());
    const ImageDifference difference = compareImages(expected, far, 8);
    EXPECT_EQ(difference.pixelsOverTolerance, 1);
    EXPECT_EQ(difference.largestChannelDelta, 255);
    // Same pixel count, but 1 × 2 instead of 2 × 1: a size mismatch fails even at tolerance 255.
    EXPECT_FALSE(compareImages(expected, Image{1, 2, {0xFF102030, 0xFF000000}}, 255).matches());
}

}  // namespace
}  // namespace platform
