#include "platform/device3d/texture_surface.h"

#include <bit>
#include <cstring>

namespace platform {

namespace {

// Turns one channel of a stored texel into 8 bits, scaling its full range onto 0 … 255 (4 bits: × 17).
class ChannelDecoder {
public:
    ChannelDecoder(uint32_t mask, uint32_t absentValue)
        : mask_(mask), shift_(mask == 0 ? 0 : std::countr_zero(mask)), absentValue_(absentValue) {
        const uint32_t bits = std::popcount(mask);
        maxValue_ = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
    }

    uint32_t decode(uint32_t texel) const {
        if (mask_ == 0) return absentValue_;
        const uint64_t value = (texel & mask_) >> shift_;
        return static_cast<uint32_t>((value * 255 + maxValue_ / 2) / maxValue_);
    }

private:
    uint32_t mask_;
    int shift_;
    uint32_t absentValue_;
    uint32_t maxValue_;
};

}  // namespace

std::shared_ptr<TextureSurface> TextureSurface::create(int width, int height, const PixelFormat& format) {
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) return nullptr;
    if (format.bitCount != 16 && format.bitCount != 32) return nullptr;
    return std::shared_ptr<TextureSurface>(new TextureSurface(width, height, format));
}

TextureSurface::TextureSurface(int width, int height, const PixelFormat& format)
    : width_(width),
      height_(height),
      format_(format),
      pitch_(width * static_cast<int>(format.bitCount / 8)),
      stored_(static_cast<size_t>(pitch_) * height),
      argb_(static_cast<size_t>(width) * height) {}

TextureSurface::Lock TextureSurface::lock() {
    return {stored_.data(), pitch_};
}

void TextureSurface::unlock() {
    const ChannelDecoder alpha(format_.alphaMask, 255), red(format_.redMask, 0), green(format_.greenMask, 0),
        blue(format_.blueMask, 0);
    const size_t bytesPerTexel = format_.bitCount / 8;
    for (int y = 0; y < height_; ++y) {
        const std::byte* row = stored_.data() + static_cast<size_t>(y) * pitch_;
        uint32_t* out = argb_.data() + static_cast<size_t>(y) * width_;
        for (int x = 0; x < width_; ++x) {
            uint32_t texel = 0;
            std::memcpy(&texel, row + x * bytesPerTexel, bytesPerTexel);
            out[x] =
                alpha.decode(texel) << 24 | red.decode(texel) << 16 | green.decode(texel) << 8 | blue.decode(texel);
        }
    }
}

}  // namespace platform
