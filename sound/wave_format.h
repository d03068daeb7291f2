#pragma once
// WAVEFORMATEX, the format of a wave data slot as a WAV file's "fmt " chunk gives it: 18 bytes,
// little-endian; a 16-byte chunk (no size of extra bytes) leaves cbSize 0.

#include <cstdint>

namespace sound {

constexpr uint16_t kWaveFormatPcm = 1;
constexpr uint32_t kWaveFormatBytes = 18;

struct WAVEFORMATEX {
    uint16_t wFormatTag = 0;
    uint16_t nChannels = 0;
    uint32_t nSamplesPerSec = 0;
    uint32_t nAvgBytesPerSec = 0;
    uint16_t nBlockAlign = 0;
    uint16_t wBitsPerSample = 0;
    uint16_t cbSize = 0;
};

// The format stored in the 18 bytes of a "fmt " chunk.
WAVEFORMATEX waveFormatFromBytes(const uint8_t (&bytes)[kWaveFormatBytes]);

}  // namespace sound
