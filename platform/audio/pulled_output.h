#pragma once
// The headless sink: the mix is pulled on the main thread as the run's clock moves, 44.1 frames per
// elapsed millisecond with the fractions carried, into the --record-audio file or nowhere. Locking
// first mixes the time that has passed, so every change lands at the moment it was made; on the
// virtual clock a run gives the same bytes every time. The recording covers the run's clock time up
// to the last update before the output is closed.

#include <memory>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/audio/wav_writer.h"
#include "platform/clock.h"

namespace platform::audio {

class PulledOutput final : public AudioOutput {
public:
    static constexpr uint32_t kRate = 44100;

    // `recording` may be null: the mix goes nowhere.
    PulledOutput(Clock& clock, std::unique_ptr<WavWriter> recording);

    Mixer& mixer() override { return mixer_; }
    void lock() override { update(); }
    void unlock() override {}
    void update() override;
    void close() override { closed_ = true; }

private:
    Clock& clock_;
    std::unique_ptr<WavWriter> recording_;
    Mixer mixer_{kRate};
    uint32_t lastMs_;
    uint32_t carried_ = 0;  // thousandths of a frame not mixed yet
    bool closed_ = false;
    std::vector<int16_t> buffer_;
};

}  // namespace platform::audio
