#pragma once
// Subsystems that do nothing, for the parts of the runtime that are not built yet: the shell runs
// its whole start-up, frame loop and shutdown against them, and scripts see a machine without a
// sound device (no wave handles) or a synthesizer (no music).

#include "engine/music_device.h"
#include "engine/sound_device.h"

namespace app {

class EmptySound final : public engine::SoundDevice {
public:
    void initialise() override {}
    void setWaveFolder(std::string_view) override {}
    int32_t loadWave(std::string_view) override { return -1; }
    void unloadWave(int32_t) override {}
    void playWave(int32_t) override {}
    void stopWave(int32_t) override {}
};

class EmptyMusic final : public engine::MusicDevice {
public:
    bool initialise(engine::SoundDevice&, std::string_view, std::string&) override { return true; }
    void tick() override {}
    bool playing() const override { return false; }
    void stop() override {}
    bool loadMidi(std::string_view) override { return false; }
    void unloadMidi() override {}
    void playMidi(int32_t) override {}
    void stopMidi() override {}
    void setMidiValume(int32_t) override {}
};

}  // namespace app
