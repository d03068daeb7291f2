#include "sound/wav_reader.h"

#include <algorithm>
#include <cstring>

namespace sound {
namespace {

struct ChunkHeader {
    char id[4];
    uint32_t size;
};

bool readHeader(platform::BinaryFile& file, ChunkHeader& header) {
    return file.read(header.id, 4) && file.readUint32(header.size);
}

bool named(const char (&id)[4], const char* name) {
    return std::memcmp(id, name, 4) == 0;
}

// Moves past the pad byte of an odd-sized chunk, when the parent and the file still hold it.
void skipPad(platform::BinaryFile& file, uint32_t size, uint64_t& parentLeft) {
    if (size % 2 == 1 && parentLeft > 0 && file.skip(1)) --parentLeft;
}

// Descends into the next subchunk called `name` within a parent that has `parentLeft` bytes left,
// skipping the others; its size is known to fit the parent and the file.
std::optional<uint32_t> findSubchunk(platform::BinaryFile& file, const char* name, uint64_t& parentLeft) {
    while (parentLeft >= 8) {
        ChunkHeader header;
        if (!readHeader(file, header)) return std::nullopt;
        parentLeft -= 8;
        if (header.size > parentLeft || header.size > file.remaining()) return std::nullopt;
        if (named(header.id, name)) {
            parentLeft -= header.size;
            return header.size;
        }
        if (!file.skip(header.size)) return std::nullopt;
        parentLeft -= header.size;
        skipPad(file, header.size, parentLeft);
    }
    return std::nullopt;
}

// Descends into the first top-level RIFF chunk of form "WAVE"; returns the bytes inside it after
// the form type.
std::optional<uint64_t> findWaveChunk(platform::BinaryFile& file) {
    for (;;) {
        ChunkHeader header;
        if (!readHeader(file, header)) return std::nullopt;
        uint64_t left = header.size;
        if (named(header.id, "RIFF") && left >= 4) {
            char form[4];
            if (!file.read(form, 4)) return std::nullopt;
            left -= 4;
            if (named(form, "WAVE")) return left;
        }
        if (!file.skip(std::min<uint64_t>(left, file.remaining()))) return std::nullopt;
        if (header.size % 2 == 1) file.skip(1);
    }
}

}  // namespace

WAVEFORMATEX waveFormatFromBytes(const uint8_t (&b)[kWaveFormatBytes]) {
    const auto u16 = [&b](int at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); };
    const auto u32 = [&](int at) { return static_cast<uint32_t>(u16(at) | static_cast<uint32_t>(u16(at + 2)) << 16); };
    return {u16(0), u16(2), u32(4), u32(8), u16(12), u16(14), u16(16)};
}

std::optional<WaveFile> readWaveFile(platform::BinaryFile& file) {
    std::optional<uint64_t> waveLeft = findWaveChunk(file);
    if (!waveLeft) return std::nullopt;

    const std::optional<uint32_t> formatSize = findSubchunk(file, "fmt ", *waveLeft);
    if (!formatSize || *formatSize > kWaveFormatBytes) return std::nullopt;
    uint8_t formatBytes[kWaveFormatBytes] = {};
    if (!file.read(formatBytes, *formatSize)) return std::nullopt;
    skipPad(file, *formatSize, *waveLeft);

    const std::optional<uint32_t> dataSize = findSubchunk(file, "data", *waveLeft);
    if (!dataSize) return std::nullopt;
    WaveFile wave{waveFormatFromBytes(formatBytes), std::vector<uint8_t>(*dataSize)};
    if (!file.read(wave.data.data(), wave.data.size())) return std::nullopt;
    return wave;
}

}  // namespace sound
