#pragma once
// The run's MIDI music as the shell and the scripts see it: GX_DM on the run's mixer (the one the
// wave device plays on, given at construction and kept alive), the engine clock for fades, and the
// name of the song loadMidi loaded last, which playMidi plays (the original kept it in the
// application object).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/music_device.h"
#include "platform/audio/audio_output.h"
#include "platform/clock.h"
#include "sound/gx_dm.h"

namespace sound {

class MidiMusic final : public engine::MusicDevice {
public:
    MidiMusic(std::shared_ptr<platform::audio::AudioOutput> output, platform::Clock& clock,
              std::vector<std::string> soundFonts)
        : output_(std::move(output)), clock_(clock), device_(*output_, std::move(soundFonts)) {}
    ~MidiMusic() override { output_->close(); }

    bool initialise(engine::SoundDevice&, std::string_view midiFolder, std::string& errorText) override;
    void tick() override;
    bool playing() const override { return device_.ready && device_.playState != GX_DM::kStopped; }
    void stop() override { device_.stop(); }

    bool loadMidi(std::string_view fileName) override;
    void unloadMidi() override { device_.unload(); }
    void playMidi(int32_t startPoint) override { device_.play(startPoint, rememberedName_); }
    void stopMidi() override { device_.stop(); }
    void setMidiValume(int32_t durationMs) override {
        device_.setMidiValume(static_cast<uint32_t>(durationMs), clock_.nowMs());
    }

    const GX_DM& device() const { return device_; }

private:
    std::shared_ptr<platform::audio::AudioOutput> output_;
    platform::Clock& clock_;
    GX_DM device_;
    std::string rememberedName_;
};

}  // namespace sound
