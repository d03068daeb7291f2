#pragma once
// The run's wave sound as the shell and the scripts see it: GX_DS on the run's mixer, and the
// scripts' handles (WAVE_LIST), bound to the device when it starts. It keeps the output alive as
// long as it plays on it.

#include <memory>
#include <string_view>

#include "engine/sound_device.h"
#include "platform/audio/audio_output.h"
#include "sound/gx_ds.h"
#include "sound/wave_list.h"

namespace sound {

class WaveSound final : public engine::SoundDevice {
public:
    explicit WaveSound(std::shared_ptr<platform::audio::AudioOutput> output) : output_(std::move(output)) {}
    ~WaveSound() override { output_->close(); }

    void initialise() override {
        device_.initialize();
        list_.bind(device_);
    }
    void setWaveFolder(std::string_view folder) override { device_.waveFolder = folder; }

    int32_t loadWave(std::string_view fileName) override { return list_.loadWave(fileName); }
    void unloadWave(int32_t handle) override { list_.unloadWave(handle); }
    void playWave(int32_t handle) override { list_.playWave(handle); }
    void stopWave(int32_t handle) override { list_.stopWave(handle); }

private:
    std::shared_ptr<platform::audio::AudioOutput> output_;
    GX_DS device_{output_.get()};
    WAVE_LIST list_;
};

}  // namespace sound
