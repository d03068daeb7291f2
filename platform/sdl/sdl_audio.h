#pragma once
// The SDL2 sound device: one audio stream whose callback pulls the run's mix. 44100 Hz stereo
// 16-bit is asked for and the rate the device gives is kept as the mix rate. With a recording, the
// same mix is kept beside playback and written to the file by the main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/audio/wav_writer.h"

namespace platform {

class SdlAudioOutput final : public audio::AudioOutput {
public:
    // Opens the default sound device; null with `error` when there is none. Takes the recording
    // (may be null) only when it succeeds.
    static std::unique_ptr<SdlAudioOutput> open(std::unique_ptr<audio::WavWriter>& recording, std::string& error);
    ~SdlAudioOutput() override;

    audio::Mixer& mixer() override { return *mixer_; }
    void lock() override;
    void unlock() override;
    void update() override;
    void close() override;

private:
    SdlAudioOutput() = default;
    static void pull(void* self, uint8_t* stream, int bytes);

    uint32_t device_ = 0;
    std::optional<audio::Mixer> mixer_;
    std::unique_ptr<audio::WavWriter> recording_;
    std::vector<int16_t> mixedNotWritten_;  // filled by the device's thread under its lock
};

}  // namespace platform
