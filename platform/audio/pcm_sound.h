#pragma once
// PCM sound as the mixer plays it: its layout and its bytes. The bytes are shared between the loader
// that read them and every voice that plays them, so they are freed only when nothing plays them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::audio {

struct PcmFormat {
    uint32_t rate = 0;      // frames per second
    uint16_t channels = 0;  // 1 (mono) or 2 (left, right)
    uint16_t bits = 0;      // 8 (unsigned) or 16 (signed, little-endian)

    size_t frameBytes() const { return static_cast<size_t>(channels) * bits / 8; }
};

// Whether the mixer can play sound of this layout.
inline bool playable(const PcmFormat& format) {
    return format.rate > 0 && (format.channels == 1 || format.channels == 2) && (format.bits == 8 || format.bits == 16);
}

struct PcmSound {
    PcmFormat format;
    std::shared_ptr<const std::vector<uint8_t>> bytes;  // whole frames; a partial last frame is not played

    size_t frames() const { return bytes ? bytes->size() / format.frameBytes() : 0; }
};

}  // namespace platform::audio
