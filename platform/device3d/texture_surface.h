#pragma once
// A texture: a surface the engine fills texel by texel in one of the device's texture formats
// (lock, write, unlock), and that stage 0 samples. On unlock the texels are expanded once into
// 8-8-8-8 ARGB, the form the rasterizer reads, so sampling never decodes a format.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/device3d/pixel_format.h"

namespace platform {

class TextureSurface {
public:
    static constexpr int kMaxSize = 4096;

    struct Lock {
        std::byte* bits;  // texel (x, y) at bits + y × pitch + x × bytes per texel
        int pitch;        // bytes
    };

    // Null when a side is outside 1 … kMaxSize or the format is not 16 or 32 bits per texel.
    static std::shared_ptr<TextureSurface> create(int width, int height, const PixelFormat& format);

    int width() const { return width_; }
    int height() const { return height_; }
    const PixelFormat& format() const { return format_; }

    Lock lock();
    void unlock();

    // ARGB texels, width() per row, top row first.
    const uint32_t* texels() const { return argb_.data(); }

private:
    TextureSurface(int width, int height, const PixelFormat& format);

    int width_;
    int height_;
    PixelFormat format_;
    int pitch_;
    std::vector<std::byte> stored_;
    std::vector<uint32_t> argb_;
};

}  // namespace platform
