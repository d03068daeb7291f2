#pragma once
// The input sampler: a background thread samples the arrow keys, the keys of game buttons 1 to 4
// and the pad every 100 ms into a ring of 256 time-stamped samples; before each 50 ms logic tick the
// frame loop copies one sample into the tick state that the scripts read. A tick takes the oldest
// sample its time has not passed yet, never the entry the thread writes next, and every frame ends
// with the next tick reading the newest sample. Keys count as down when held or pressed since the
// previous sample, so a short tap between two samples is still seen once.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

#include "engine/input_sampler.h"
#include "input/input_sample.h"
#include "platform/clock.h"
#include "platform/key_state.h"
#include "platform/settings/input_file.h"

namespace input {

constexpr size_t kRingSize = 256;
constexpr uint32_t kSampleIntervalMs = 100;

// A pad reader: fills the block, true when it did (`GetInput`'s contract). Called from the sampling
// thread and once from the main thread.
using ReadPad = std::function<bool(engine::PAD_STATE&)>;

class Sampler final : public engine::InputSampler {
public:
    // Without a pad reader (an empty `readPad`) only the keyboard is sampled.
    Sampler(platform::Clock& clock, platform::KeyState& keys, ReadPad readPad);

    void samplingLoop(std::mutex& inputLock, const std::function<bool()>& running) override;
    void readAssignments() override;
    void resetRing() override;
    void setPaused(bool paused) override { paused_ = paused; }
    void beginTicks() override { writeSnapshot_ = writePosition_; }
    void takeTickState() override;
    void advanceReadPosition(uint32_t tickTime) override;
    void endTicks() override;
    engine::TickState tickState() const override { return tickState_; }

    // The ring as it stands, for tests (under the input lock).
    const INPUT_SAMPLE& entry(size_t index) const { return ring_[index]; }
    int32_t writePosition() const { return writePosition_; }
    int32_t readPosition() const { return readPosition_; }

private:
    // The time and the eight key bytes of a sample, asked in the order up, down, left, right, then
    // the keys of game buttons 1 to 4.
    void sampleKeys(INPUT_SAMPLE& sample);

    platform::Clock& clock_;
    platform::KeyReader keys_;
    const ReadPad readPad_;
    // The virtual keys of game buttons 1 to 4; written at start-up while the thread may be sampling.
    std::array<std::atomic<int32_t>, 4> keyCodes_;
    std::array<int8_t, platform::kGameButtonCount> padMap_{};
    std::array<INPUT_SAMPLE, kRingSize> ring_{};
    int32_t writePosition_ = 0;
    int32_t readPosition_ = 0;
    int32_t writeSnapshot_ = 0;
    std::atomic<bool> paused_{false};
    engine::TickState tickState_;
    engine::PAD_STATE latestPad_{};  // the sampling thread's own
};

}  // namespace input
