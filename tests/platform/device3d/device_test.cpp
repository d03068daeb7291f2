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
    EXPECT_EQ(createDevice3D(DeviceType::RgbEmulation, {pixels_.data(), 8, 8, 4}), nullptr);
    auto device = createDevice3D(DeviceType::RgbEmulation, target_);
    EXPECT_FALSE(device->setRenderTarget({pixels_.data(), 0, 8, 8}));
}

TEST_F(DeviceTest, OffersFourChannelFormatsAndNoPalette) {
    auto device = createDevice3D(DeviceType::RgbEmulation, target_);
    const auto formats = device->textureFormats();
    EXPECT_NE(std::find(formats.begin(), formats.end(), kArgb4444), formats.end());
    EXPECT_NE(std::find(formats.begin(), formats.end(), kArgb8888), formats.end());
    for (const PixelFormat& format : formats) EXPECT_EQ(format.flags & PixelFormat::kPaletteIndexed8, 0u);
}

TEST_F(DeviceTest, CreatesTexturesOnlyInItsFormatsAndSizes) {
    auto device = createDevice3D(DeviceType::RgbEmulation, target_);
    PixelFormat paletted{PixelFormat::kPaletteIndexed8 | PixelFormat::kRgb, 0, 8, 0, 0, 0, 0};
    EXPECT_EQ(device->createTexture(4, 4, paletted), nullptr);
    EXPECT_EQ(device->createTexture(0, 4, kArgb8888), nullptr);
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
    EXPECT_EQ(texture->texels()[0], 0xFFCC6633u);
    EXPECT_EQ(texture->texels()[1], 0x00FF0000u);
}

}  // namespace
}  // namespace platform
