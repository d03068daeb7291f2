#pragma once
// An audio output whose mix the test pulls itself, frame by frame, on its own thread.

#include <vector>

#include "platform/audio/audio_output.h"

namespace testing_support {

class TestOutput final : public platform::audio::AudioOutput {
public:
    explicit TestOutput(uint32_t rate = 44100) : mixer_(rate) {}

    platform::audio::Mixer& mixer() override { return mixer_; }
    void lock() override {}
    void unlock() override {}
    void update() override {}
    void close() override {}

    // The next `frames` stereo frames of the mix, interleaved.
    std::vector<int16_t> mix(size_t frames) {
        std::vector<int16_t> out(frames * 2);
        mixer_.mix(out.data(), frames);
        return out;
    }

private:
    platform::audio::Mixer mixer_;
};

}  // namespace testing_support
