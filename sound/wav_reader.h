#pragma once
// Reads a WAV file into a data slot's format and PCM data, with the chunk rules of the multimedia
// file functions the engine used: the RIFF chunk of form "WAVE" (other chunks before it skipped);
// inside it the "fmt " subchunk, read whole into the 18-byte format (longer is invalid, shorter
// leaves the rest 0); then the "data" subchunk, searched after "fmt " (a "data" before it is not
// seen). Subchunks are padded to even sizes. Every size is checked against its parent chunk and the
// file before anything is allocated, so no bytes lead to an allocation beyond the file or a read
// outside it.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/binary_file.h"
#include "sound/wave_format.h"

namespace sound {

struct WaveFile {
    WAVEFORMATEX format;
    std::vector<uint8_t> data;
};

// The file's format and data; nothing when a chunk is missing, too long or cut short.
std::optional<WaveFile> readWaveFile(platform::BinaryFile& file);

}  // namespace sound
