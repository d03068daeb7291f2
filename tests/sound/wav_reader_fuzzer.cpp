// Fuzz target: any bytes as a WAV file, read into a data slot's format and data.

#include <cstdint>
#include <cstdio>

#include "sound/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::BinaryFile file(size > 0 ? fmemopen(const_cast<std::uint8_t*>(data), size, "rb") : nullptr);
    const auto wave = sound::readWaveFile(file);
    if (wave && wave->data.size() > size) __builtin_trap();  // no allocation beyond the file
    return 0;
}
