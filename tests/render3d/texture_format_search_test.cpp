/*
 * Tests how findTextureFormat picks a texture format from a device's offered list at a requested
 * bit count, returning the first acceptable one or nullopt. One test uses the list offered by a
 * software device. The other runs a table of hand-built lists, each isolating one rule: an alpha
 * channel is required, luminance, bump and FourCC formats are refused, 8-bit formats need no
 * channel masks, and the bit count must match.
 */
#include "render3d/texture_format_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/device3d/device3d.h"

namespace render3d {
namespace {

using platform::PixelFormat;

constexpr PixelFormat kRgb565{PixelFormat::kRgb, 0, 16, 0xF800, 0x07E0, 0x001F, 0};
// This format has an alpha mask, yet the tests expect it to be passed over at 16 bits, so an alpha
// mask alone does not make a format acceptable.
constexpr PixelFormat kArgb1555{PixelFormat::kRgb | PixelFormat::kAlphaPixels, 0, 16, 0x7C00, 0x03E0, 0x001F, 0x8000};
constexpr PixelFormat kPalette8{PixelFormat::kPaletteIndexed8, 0, 8, 0, 0, 0, 0};

// Returns a copy of an acceptable format with one more flag set, so that flag alone decides the
// case.
PixelFormat flagged(PixelFormat format, std::uint32_t flag) {
    format.flags |= flag;
    return format;
}

TEST(TextureFormatSearch, SoftwareDeviceGivesFourEqualChannelsOfTheDisplayDepth) {
    std::vector<std::uint32_t> pixels(16);
    const auto device = platform::createDevice3D(platform::DeviceType::RgbEmulation, {pixels.data(), 4, 4, 4});
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(findTextureFormat(device->textureFormats(), 16), platform::kArgb4444) << "5-6-5 and 1-5-5-5 skipped";
    EXPECT_EQ(findTextureFormat(device->textureFormats(), 32), platform::kArgb8888) << "8-8-8 without alpha skipped";
    // The software device offers no 8-bit format, so the search finds nothing.
    EXPECT_EQ(findTextureFormat(device->textureFormats(), 8), std::nullopt);
}

TEST(TextureFormatSearch, AcceptanceRule) {
    PixelFormat fourCC = platform::kArgb4444;
    // Only the FourCC code differs from an acceptable format, so the code alone causes the
    // refusal.
    fourCC.fourCC = 0x31545844;  // "DXT1"
    const struct {
        const char* what;
        std::vector<PixelFormat> offered;
        std::uint32_t bitCount;
        std::optional<PixelFormat> found;
    } cases[] = {
        {"first acceptable wins", {kRgb565, kArgb1555, platform::kArgb4444}, 16, platform::kArgb4444},
        {"none with alpha", {kRgb565, kArgb1555}, 16, std::nullopt},
        {"luminance", {flagged(platform::kArgb4444, PixelFormat::kLuminance)}, 16, std::nullopt},
        {"bump luminance", {flagged(platform::kArgb4444, PixelFormat::kBumpLuminance)}, 16, std::nullopt},
        {"bump du/dv", {flagged(platform::kArgb4444, PixelFormat::kBumpDuDv)}, 16, std::nullopt},
        {"FourCC code", {fourCC}, 16, std::nullopt},
        {"8 bits need no masks", {platform::kArgb4444, kPalette8}, 8, kPalette8},
        {"other depth", {platform::kArgb4444, platform::kArgb8888}, 24, std::nullopt},
    };
    // Each case's description is streamed so a failure names the rule that broke.
    for (const auto& c : cases) EXPECT_EQ(findTextureFormat(c.offered, c.bitCount), c.found) << c.what;
}

}  // namespace
}  // namespace render3d
