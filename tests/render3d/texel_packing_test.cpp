#include "render3d/texel_packing.h"

#include <gtest/gtest.h>

namespace render3d {
namespace {

struct PackingCase {
    const char* name;
    int colourDepth;
    platform::PixelFormat format;
    std::uint32_t expected;
};

// The colour (200, 100, 50) with alpha 255 in each texture format the display depths choose, and in a
// format whose channels sit elsewhere (the shifts follow the masks).
TEST(TexelPacking, PacksByDisplayDepthAndMasks) {
    const platform::PixelFormat blueHigh{
        platform::PixelFormat::kRgb | platform::PixelFormat::kAlphaPixels, 0, 16, 0x000F, 0x00F0, 0xF000, 0x0F00};
    const PackingCase cases[] = {
        {"depth 16, 4-4-4-4", 16, platform::kArgb4444, 0xFC63},
        {"depth 32, 8-8-8-8", 32, platform::kArgb8888, 0xFFC86432},
        {"depth 16, blue high", 16, blueHigh, 0x3F6C},
    };
    for (const PackingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto packing = TexelPacking::forDisplayDepth(c.colourDepth, c.format);
        ASSERT_TRUE(packing.has_value());
        EXPECT_EQ(packing->pack(255, 200, 100, 50), c.expected);
        EXPECT_EQ(packing->bytesPerTexel(), c.colourDepth / 8);
    }
}

TEST(TexelPacking, OtherDisplayDepthsHaveNoTexelContents) {
    for (int depth : {8, 24}) EXPECT_FALSE(TexelPacking::forDisplayDepth(depth, platform::kArgb8888).has_value());
}

}  // namespace
}  // namespace render3d
