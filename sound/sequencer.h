#pragma once
// The sequencer: plays a PlayPlan on the synthesizer from inside the mix. It renders the synthesizer
// in blocks of 64 frames and sends each event before the block that holds its sample, so events
// land within one block of their time. A play is one pass from the start point to the end of the
// song and 1000 repeats of it, then the end. At the start of every pass the channels the song uses
// are reset and the state in force at the start point (tempo, programs, controllers, pitch bends)
// is applied before its first events; notes sounding at the end of a pass are released.
//
// The sequencer runs in the mixing thread; start, stop and setGain are called under the output's
// lock and only swap pointers and numbers.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/audio/midi_synth.h"
#include "platform/audio/music_source.h"
#include "sound/play_plan.h"

namespace sound {

class Sequencer final : public platform::audio::MusicSource {
public:
    static constexpr uint32_t kRepeats = 1000;
    static constexpr size_t kBlockFrames = 64;

    explicit Sequencer(platform::audio::MidiSynth& synth) : synth_(synth) {}

    // Plays `plan` from its start (null: nothing), cutting off whatever sounded; returns the plan
    // played before, for the caller to let go after the lock.
    std::shared_ptr<const PlayPlan> start(std::shared_ptr<const PlayPlan> plan);
    // Silences the music at once; returns the plan that was playing.
    std::shared_ptr<const PlayPlan> stop() { return start(nullptr); }
    // The factor on the synthesizer's output (the music's master volume).
    void setGain(float gain) { gain_ = gain; }

    bool sounding() const override { return plan_ && !finished_; }
    void render(float* left, float* right, size_t frames) override;

private:
    void renderBlock();
    void send(const MidiEvent& event);
    void applyStartState();
    void releaseNotes();

    platform::audio::MidiSynth& synth_;
    std::shared_ptr<const PlayPlan> plan_;
    float gain_ = 1.0f;
    bool finished_ = false;
    bool passStarting_ = false;  // the state of a pass is applied before its first block
    uint32_t pass_ = 0;
    size_t nextEvent_ = 0;  // in plan_->eventSamples
    int64_t sample_ = 0;    // frames rendered since the start
    std::array<float, kBlockFrames> blockLeft_{}, blockRight_{};
    size_t blockUsed_ = kBlockFrames;
};

}  // namespace sound
