#include "canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

bool updatingGoldens() {
    const char* update = std::getenv("PLAYHOST_UPDATE_GOLDEN");
    return update != nullptr && std::strcmp(update, "1") == 0;
}

int largestChannelDelta(uint32_t a, uint32_t b) {
    int largest = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int delta = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        largest = std::max(largest, delta);
    }
    return largest;
}

}  // namespace

Canvas::Canvas(int width, int height, uint32_t background)
    : width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width) * height, background),
      device_(createDevice3D(DeviceType::RgbEmulation, {pixels_.data(), width, height, width})) {}

int Canvas::countPixels(uint32_t value) const {
    return static_cast<int>(std::count(pixels_.begin(), pixels_.end(), value));
}

void expectMatchesGolden(const Canvas& canvas, const std::string& name) {
    const std::string path = "golden/" + name + ".png";
    if (updatingGoldens()) {
        ASSERT_TRUE(writeTestPng(path, canvas.image())) << path;
        return;
    }
    const auto golden = readTestPng(path);
    ASSERT_TRUE(golden.has_value()) << "missing golden image " << path;
    ASSERT_EQ(golden->width, canvas.width());
    ASSERT_EQ(golden->height, canvas.height());
    int pixelsOff = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (largestChannelDelta(golden->pixels[static_cast<size_t>(y) * golden->width + x], canvas.pixel(x, y)) >
                2) {
                ++pixelsOff;
            }
        }
    }
    if (pixelsOff > 0) {
        const std::string actualPath = testing::TempDir() + name + ".actual.png";
        writeTestPng(actualPath, canvas.image());
        ADD_FAILURE() << pixelsOff << " pixels differ from " << path << "; this run drew " << actualPath;
    }
}

std::shared_ptr<TextureSurface> makeTexture(Device3D& device, int width, int height,
                                            const std::vector<uint32_t>& texels) {
    const PixelFormat argb{
        PixelFormat::kRgb | PixelFormat::kAlphaPixels, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    auto texture = device.createTexture(width, height, argb);
    const TextureSurface::Lock lock = texture->lock();
    for (int y = 0; y < height; ++y) {
        std::memcpy(lock.bits + static_cast<ptrdiff_t>(y) * lock.pitch, texels.data() + static_cast<size_t>(y) * width,
                    static_cast<size_t>(width) * 4);
    }
    texture->unlock();
    return texture;
}

D3DTLVERTEX screenVertex(float x, float y, D3DCOLOR color, float tu, float tv, float z) {
    return {x, y, z, 1.0f, color, 0, tu, tv};
}

D3DLVERTEX worldVertex(float x, float y, float z, D3DCOLOR color, float tu, float tv) {
    return {x, y, z, 0, color, 0, tu, tv};
}

std::array<D3DTLVERTEX, 4> screenRectangle(float left, float top, float right, float bottom, D3DCOLOR color, float z) {
    return {screenVertex(left, top, color, 0, 0, z), screenVertex(right, top, color, 1, 0, z),
            screenVertex(right, bottom, color, 1, 1, z), screenVertex(left, bottom, color, 0, 1, z)};
}

}  // namespace platform
