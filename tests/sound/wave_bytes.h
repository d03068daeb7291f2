#pragma once
// WAV files built byte by byte for the tests: chunks, a "fmt " chunk of any size, and whole PCM
// files; and reading a recorded file back as 16-bit samples.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/binary_file.h"
#include "sound/wav_reader.h"

namespace testing_support {

inline std::string le16(uint32_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

inline std::string le32(uint32_t value) {
    return le16(value & 0xFFFF) + le16(value >> 16);
}

// A chunk with its pad byte when the payload is odd-sized.
inline std::string chunk(const std::string& id, const std::string& payload, bool pad = true) {
    std::string bytes = id + le32(static_cast<uint32_t>(payload.size())) + payload;
    if (pad && payload.size() % 2 == 1) bytes += '\0';
    return bytes;
}

inline std::string riffWave(const std::string& subchunks) {
    return chunk("RIFF", "WAVE" + subchunks);
}

// A "fmt " payload: the 16 bytes of a PCM format, then cbSize and extra bytes up to `size`.
inline std::string formatPayload(uint16_t channels, uint32_t rate, uint16_t bits, size_t size = 16, uint16_t tag = 1) {
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    std::string payload = le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
    if (size >= 18) payload += le16(static_cast<uint16_t>(size - 18));
    payload.resize(size, '\0');
    return payload;
}

inline std::string pcmWav(uint16_t channels, uint32_t rate, uint16_t bits, const std::string& samples) {
    return riffWave(chunk("fmt ", formatPayload(channels, rate, bits)) + chunk("data", samples));
}

inline std::string samples16(const std::vector<int16_t>& values) {
    std::string bytes;
    for (int16_t value : values) bytes += le16(static_cast<uint16_t>(value));
    return bytes;
}

// `frames` frames of a mono sine of `hertz` at `rate`, peak `amplitude`.
inline std::vector<int16_t> sine(double hertz, uint32_t rate, size_t frames, double amplitude) {
    std::vector<int16_t> values(frames);
    for (size_t i = 0; i < frames; ++i) {
        values[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hertz * i / rate)));
    }
    return values;
}

// The 16-bit samples of a recorded WAV file (interleaved), or nothing when it cannot be read.
inline std::optional<std::vector<int16_t>> recordedSamples(const std::string& path, uint32_t* rate = nullptr) {
    platform::BinaryFile file(std::fopen(path.c_str(), "rb"));
    std::optional<sound::WaveFile> wave = sound::readWaveFile(file);
    if (!wave || wave->format.wBitsPerSample != 16) return std::nullopt;
    if (rate) *rate = wave->format.nSamplesPerSec;
    std::vector<int16_t> values(wave->data.size() / 2);
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = static_cast<int16_t>(wave->data[2 * i] | wave->data[2 * i + 1] << 8);
    }
    return values;
}

}  // namespace testing_support
