// Creation of the device, its texture formats and texture surfaces.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/device3d/device3d.h"

namespace platform {
namespace {

class DeviceTest : public testing::Test {
protected:
    std::vector<uint32_t> pixels_ = std::vector<uint32_t>(8 * 8);
    // Members initialise in declaration order, so pixels_ must stay above target_: the target
    // takes pixels_.data() while it is being built.
    RenderTarget target_{pixels_.data(), 8, 8, 8};
};

TEST_F(DeviceTest, OnlyTheRgbEmulationTypeExists) {
    EXPECT_EQ(createDevice3D(DeviceType::TnLHal, target_), nullptr);
    EXPECT_EQ(createDevice3D(DeviceType::Hal, target_), nullptr);
    EXPECT_EQ(createDevice3D(DeviceType::MmxEmulation, target_), nullptr);
    EXPECT_NE(createDevice3D(DeviceType::RgbEmulation, target_), nullptr);
}

TEST_F(DeviceTest, RejectsAnUnusableTarget) {
    EXPECT_EQ(createDevice3D(DeviceType::RgbEmulation, {nullptr, 8, 8, 8}), nullptr);
    // The pitch of 4 is narrower than the width of 8, so a row would run into the next one.
    EXPECT_EQ(createDevice3D(DeviceType::RgbEmulation, {pixels_.data(), 8, 8, 4}), nullptr);
    auto device = createDevice3D(DeviceType::RgbEmulation, target_);
    // A zero width is refused by setRenderTarget on a device that exists, as well as at creation.
    EXPECT_FALSE(device->setRenderTarget({pixels_.data(), 0, 8, 8}));
}

TEST_F(DeviceTest, OffersFourChannelFormatsAndNoPalette) {
    auto device = createDevice3D(DeviceType::RgbEmulation, target_);
    const auto formats = device->textureFormats();
    EXPECT_NE(std::find(formats.begin(), formats.end(), kArgb4444), formats.end());
    EXPECT_NE(std::find(formats.begin(), formats.end(), kArgb8888), formats.end());
    // No palette-indexed entry may be offered among the formats, whatever their number.
    for (const PixelFormat& format : formats) EXPECT_EQ(format.flags & PixelFormat::kPaletteIndexed8, 0u);
}

TEST_F(DeviceTest, CreatesTexturesOnlyInItsFormatsAndSizes) {
    auto device = createDevice3D(DeviceType::RgbEmulation, target_);
    PixelFormat paletted{PixelFormat::kPaletteIndexed8 | PixelFormat::kRgb, 0, 8, 0, 0, 0, 0};
    EXPECT_EQ(device->createTexture(4, 4, paletted), nullptr);
    EXPECT_EQ(device->createTexture(0, 4, kArgb8888), nullptr);
    // One past kMaxSize on a single side is enough to be refused; 3 × 5 shows sizes need not be
    // powers of two.
    EXPECT_EQ(device->createTexture(4, TextureSurface::kMaxSize + 1, kArgb8888), nullptr);
    EXPECT_NE(device->createTexture(3, 5, kArgb4444), nullptr);
}

TEST_F(DeviceTest, SixteenBitTexelsExpandToEightBitChannels) {
    auto device = createDevice3D(DeviceType::RgbEmulation, target_);
    auto texture = device->createTexture(2, 1, kArgb4444);
    const TextureSurface::Lock lock = texture->lock();
    const uint16_t texels[] = {0xFC63, 0x0F00};  // (200, 100, 50) opaque as the engine packs it; red at alpha 0
    std::memcpy(lock.bits, texels, sizeof texels);
    texture->unlock();
    // Each 4-bit channel n becomes n × 17, so 0xC reads as 0xCC, 0x6 as 0x66, 0x3 as 0x33, and 0xF
    // as 0xFF.
    EXPECT_EQ(texture->texels()[0], 0xFFCC6633u);
    // 0x0F00 has alpha nibble 0 and red nibble 0xF, giving 0x00 alpha and 0xFF red.
    EXPECT_EQ(texture->texels()[1], 0x00FF0000u);
}

// Formats beyond the engine's two: channels of other widths scale their full range onto 0 … 255,
// a missing alpha reads as opaque, and a channel too wide for a lookup table still rounds exactly.
TEST(TextureSurfaceTest, AnyChannelLayoutExpandsToEightBitChannels) {
    // One texel in a given layout and the 8-bit ARGB it must expand to.
    struct Case {
        PixelFormat format;
        uint32_t texel, expected;
    };
    const Case cases[] = {
        {{PixelFormat::kRgb, 0, 16, 0xF800, 0x07E0, 0x001F, 0}, 0xFFFF, 0xFFFFFFFFu},  // 5-6-5, no alpha
        {{PixelFormat::kRgb, 0, 16, 0xF800, 0x07E0, 0x001F, 0}, 0x8410, 0xFF848284u},  // half of each: 16, 32, 16
        {{PixelFormat::kRgb | PixelFormat::kAlphaPixels, 0, 16, 0x7C00, 0x03E0, 0x001F, 0x8000}, 0x7C00, 0x00FF0000u},
        {{PixelFormat::kRgb | PixelFormat::kAlphaPixels, 0, 32, 0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000},
         0x40000200u | 1u << 20,
         0x55000080u},  // 2-10-10-10: alpha 1 of 3, red 1 of 1023, green 0, blue 512
        {{PixelFormat::kRgb, 0, 32, 0xFFFFFF00, 0, 0x000000FF, 0}, 0x80000000u, 0xFF800000u},  // 24-bit red
    };
    for (const Case& c : cases) {
        // The loop shares one test body, so the trace names which texel and bit count a failure
        // belongs to.
        SCOPED_TRACE(testing::Message() << "texel 0x" << std::hex << c.texel << std::dec << " of " << c.format.bitCount
                                        << " bits");
        auto texture = TextureSurface::create(1, 1, c.format);
        ASSERT_NE(texture, nullptr);
        // Only bitCount / 8 bytes of the texel value are copied: 2 for the 16-bit layouts, 4 for
        // the 32-bit ones.
        std::memcpy(texture->lock().bits, &c.texel, c.format.bitCount / 8);
        texture->unlock();
        // texels() gives the expanded 8-bit ARGB form after the unlock.
        EXPECT_EQ(texture->texels()[0], c.expected);
    }
}

}  // namespace
}  // namespace platform
