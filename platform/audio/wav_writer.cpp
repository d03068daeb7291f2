/*
 * Writes a 44-byte PCM header with zero sizes when the file is created, then appends 16-bit stereo
 * frames little-endian. When the writer is destroyed it rewrites the header with the counted data
 * size, before the file is closed.
 */
#include "platform/audio/wav_writer.h"

#include <cerrno>
#include <cstring>

namespace platform::audio {
namespace {

constexpr uint32_t kHeaderBytes = 44;
constexpr uint32_t kFrameBytes = 4;  // 16-bit stereo
// The RIFF size field counts 36 header bytes besides the data and must fit 32 bits.
constexpr uint32_t kMaxDataBytes = (0xFFFFFFFFu - 36) / kFrameBytes * kFrameBytes;

void put16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void put32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

std::unique_ptr<WavWriter> WavWriter::create(const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<WavWriter> writer(new WavWriter(file));
    writer->writeHeader();  // sizes 0 until the end
    return writer;
}

WavWriter::~WavWriter() {
    writeHeader();
}

void WavWriter::write(const int16_t* frames, size_t count) {
    // Frames past the largest data size a header can state are dropped, so dataBytes_ never
    // exceeds kMaxDataBytes and 36 + dataBytes_ cannot overflow.
    const size_t room = (kMaxDataBytes - dataBytes_) / kFrameBytes;
    if (count > room) count = room;
    uint8_t bytes[4096];
    for (size_t done = 0; done < count;) {
        // Converts through a 4096-byte stack buffer, 1024 frames at a time, putting each sample
        // low byte first whatever the host's byte order.
        const size_t chunk = std::min(count - done, sizeof bytes / kFrameBytes);
        for (size_t i = 0; i < chunk * 2; ++i) put16(bytes + 2 * i, static_cast<uint16_t>(frames[2 * done + i]));
        std::fwrite(bytes, kFrameBytes, chunk, file_.get());
        done += chunk;
    }
    dataBytes_ += static_cast<uint32_t>(count * kFrameBytes);
}

void WavWriter::writeHeader() {
    uint8_t header[kHeaderBytes];
    std::memcpy(header, "RIFF", 4);
    put32(header + 4, 36 + dataBytes_);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    put32(header + 16, 16);
    put16(header + 20, 1);  // PCM
    put16(header + 22, 2);
    put32(header + 24, rate_);
    put32(header + 28, rate_ * kFrameBytes);
    put16(header + 32, kFrameBytes);
    put16(header + 34, 16);
    std::memcpy(header + 36, "data", 4);
    put32(header + 40, dataBytes_);
    // The header goes in place at offset 0 and the write position is restored, so later frames
    // keep appending; at creation the position is 0 and no seek back is made.
    const long end = std::ftell(file_.get());
    std::fseek(file_.get(), 0, SEEK_SET);
    std::fwrite(header, 1, sizeof header, file_.get());
    if (end > 0) std::fseek(file_.get(), end, SEEK_SET);
}

}  // namespace platform::audio
