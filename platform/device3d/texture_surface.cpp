#include "platform/device3d/texture_surface.h"

#include <bit>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// Turns one channel of a stored texel into 8 bits, scaling its full range onto 0 … 255 (4 bits: × 17).
// A missing channel reads as absentValue. Channels of up to 16 bits (every 16-bit format, and
// 8-8-8-8) read the result from a table built once per unlock, so expanding a texel costs no division.
class ChannelDecoder {
public:
    ChannelDecoder(uint32_t mask, uint32_t absentValue) : mask_(mask), shift_(mask == 0 ? 0 : std::countr_zero(mask)) {
        const uint32_t bits = std::popcount(mask);
        maxValue_ = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
        if (mask == 0) {
            table_.assign(1, static_cast<uint8_t>(absentValue));
        } else if (bits <= kTableBits) {
            table_.resize(size_t{maxValue_} + 1);
            for (uint32_t value = 0; value <= maxValue_; ++value) table_[value] = static_cast<uint8_t>(scaled(value));
        }
    }

    uint32_t decode(uint32_t texel) const {
        const uint32_t value = (texel & mask_) >> shift_;
        return table_.empty() ? scaled(value) : table_[value];
    }

private:
    static constexpr uint32_t kTableBits = 16;

    uint32_t scaled(uint64_t value) const { return static_cast<uint32_t>((value * 255 + maxValue_ / 2) / maxValue_); }

    uint32_t mask_;
    int shift_;
    uint32_t maxValue_;
    std::vector<uint8_t> table_;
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
    // The texel size is a constant inside the row loop, so each read is one plain load.
    auto expand = [&]<size_t BytesPerTexel>() {
        for (int y = 0; y < height_; ++y) {
            const std::byte* row = stored_.data() + static_cast<size_t>(y) * pitch_;
            uint32_t* out = argb_.data() + static_cast<size_t>(y) * width_;
            for (int x = 0; x < width_; ++x) {
                uint32_t texel = 0;
                std::memcpy(&texel, row + x * BytesPerTexel, BytesPerTexel);
                out[x] =
                    alpha.decode(texel) << 24 | red.decode(texel) << 16 | green.decode(texel) << 8 | blue.decode(texel);
            }
        }
    };
    if (format_.bitCount == 16) {
        expand.operator()<2>();
    } else {
        expand.operator()<4>();
    }
}

}  // namespace platform
