#pragma once
// GX_DS: wave sound. It holds the PCM data of up to 30 loaded files (the data slots) and up to 30
// sound buffers, each made from one data slot; a sound buffer is a voice of the run's mixer, which
// shares the slot's data, so freeing a slot never pulls data from under a playing voice. Sounds
// play once from the start: no looping, volume, pan or frequency control.
//
// Failures leave their text in `errorText` and fail only the call that met them; the error flag is
// set only when the device cannot start, and then every operation does nothing.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_output.h"
#include "sound/wave_format.h"

namespace sound {

constexpr int32_t kWaveSlotCount = 30;

class GX_DS {
public:
    // `output` may be null: the device then cannot start.
    explicit GX_DS(platform::audio::AudioOutput* output);
    ~GX_DS();
    GX_DS(const GX_DS&) = delete;
    GX_DS& operator=(const GX_DS&) = delete;

    bool initialize();
    // Reads the WAV file `name` (relative to the wave folder, as the script gave it) into data
    // slot `slot`. True without doing anything when not initialised.
    bool readWave(int32_t slot, std::string_view name);
    // Makes sound buffer `buffer` from the data of slot `slot`. True without doing anything when not
    // initialised.
    bool makeBuffer(int32_t buffer, int32_t slot);
    void releaseBuffer(int32_t buffer);
    // Frees a slot's data; buffers made from it forget their source (and keep playing what they had).
    void freeData(int32_t slot);
    // Stops the buffer, rewinds it and plays it once.
    void play(int32_t buffer);
    // Stops the buffer and rewinds it.
    void stop(int32_t buffer);

    std::array<WAVEFORMATEX, kWaveSlotCount> formats{};
    std::array<std::shared_ptr<const std::vector<uint8_t>>, kWaveSlotCount> data{};
    std::array<int32_t, kWaveSlotCount> dataSizes{};
    std::array<bool, kWaveSlotCount> soundBuffers{};  // whether each buffer exists
    std::array<int32_t, kWaveSlotCount> bufferSources{};
    int32_t slotCount = kWaveSlotCount;
    bool error = false;
    bool initialised = false;
    std::string waveFolder;  // "%swave\" with the program folder
    std::string errorText;

private:
    bool usable() const { return initialised && !error; }
    void releaseAll();

    platform::audio::AudioOutput* output_;
    bool device_ = false;
};

}  // namespace sound
