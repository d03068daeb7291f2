#pragma once
// Subsystems that do nothing, for the parts of the runtime that are not built yet and for tests
// and benchmarks that leave them out: the shell runs its whole start-up, frame loop and shutdown
// against them, and scripts see a machine without a sound device (no wave handles), a synthesizer
// (no music) or input (nothing pressed). The input sampler only waits for the run to end.

#include "engine/input_sampler.h"
#include "engine/music_device.h"
#include "engine/sound_device.h"
#include "platform/clock.h"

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

class EmptyInput final : public engine::InputSampler {
public:
    explicit EmptyInput(platform::Clock& clock) : clock_(clock) {}

    void samplingLoop(const std::function<bool()>& running) override {
        while (running()) clock_.sleepMs(100);
    }
    void readAssignments() override {}
    void resetRing(uint32_t) override {}
    void setPaused(bool) override {}
    void beginTicks() override {}
    void takeTickState() override {}
    void advanceReadPosition(uint32_t) override {}
    void endTicks() override {}
    engine::TickState tickState() const override { return {}; }

private:
    platform::Clock& clock_;
};

}  // namespace app
