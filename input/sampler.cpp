#include "input/sampler.h"

#include "platform/virtual_keys.h"

namespace input {
namespace {

// The pad buttons that can press a game button: a plug-in's block has eight.
constexpr int8_t kLastPadButton = 7;
// Game buttons a pad can press: the four of the keyboard and a fifth that only the pad has.
constexpr size_t kPadGameButtons = 5;

int32_t previous(int32_t position) {
    return position == 0 ? static_cast<int32_t>(kRingSize) - 1 : position - 1;
}

int32_t next(int32_t position) {
    return (position + 1) % static_cast<int32_t>(kRingSize);
}

}  // namespace

Sampler::Sampler(platform::Clock& clock, platform::KeyState& keys, ReadPad readPad)
    : clock_(clock), keys_(keys), readPad_(std::move(readPad)) {
    const platform::InputAssignment defaults;
    for (size_t n = 0; n < keyCodes_.size(); ++n) keyCodes_[n] = defaults.keys[n];
    padMap_ = defaults.padMap;
}

void Sampler::sampleKeys(INPUT_SAMPLE& sample) {
    sample.time = clock_.nowMs();
    sample.up = keys_.keyDown(platform::kVkUp);
    sample.down = keys_.keyDown(platform::kVkDown);
    sample.left = keys_.keyDown(platform::kVkLeft);
    sample.right = keys_.keyDown(platform::kVkRight);
    for (size_t n = 0; n < keyCodes_.size(); ++n) sample.keys[n] = keys_.keyDown(keyCodes_[n]);
}

void Sampler::samplingLoop(std::mutex& inputLock, const std::function<bool()>& running) {
    bool mustEnd = false;
    for (;;) {
        if (!paused_) {
            engine::PAD_STATE block{};
            if (readPad_ && readPad_(block)) latestPad_ = block;
            INPUT_SAMPLE sample{};
            sampleKeys(sample);
            sample.pad = latestPad_;
            std::lock_guard lock(inputLock);
            ring_[next(writePosition_)].time = 0;
            ring_[writePosition_] = sample;
            writePosition_ = next(writePosition_);
        }
        if (!running()) mustEnd = true;
        clock_.sleepMs(kSampleIntervalMs);
        if (mustEnd) return;
    }
}

void Sampler::readAssignments() {
    for (INPUT_SAMPLE& entry : ring_) {
        entry.up = entry.down = entry.left = entry.right = 0;
        for (uint8_t& key : entry.keys) key = 0;
    }
    const platform::InputAssignment assignment = platform::readInputAssignment();
    for (size_t n = 0; n < keyCodes_.size(); ++n) keyCodes_[n] = assignment.keys[n];
    padMap_ = assignment.padMap;
}

void Sampler::resetRing() {
    // One sample as the thread takes it: the pad reader is asked (its answer is not kept) and the
    // entry keeps its pad block.
    if (readPad_) {
        engine::PAD_STATE ignored{};
        readPad_(ignored);
    }
    INPUT_SAMPLE& entry = ring_[writePosition_];
    const engine::PAD_STATE pad = entry.pad;
    sampleKeys(entry);
    entry.pad = pad;
    writePosition_ = 0;
    for (INPUT_SAMPLE& each : ring_) each.time = 0;
}

void Sampler::takeTickState() {
    const INPUT_SAMPLE& e = ring_[readPosition_];
    engine::TickState state;
    state.up = e.up != 0;
    state.down = e.down != 0;
    state.left = e.left != 0;
    state.right = e.right != 0;
    for (size_t n = 0; n < 4; ++n) state.buttons[n] = e.keys[n] != 0;
    state.buttons[4] = e.reserved[0] != 0;
    if (readPad_) {
        // The pad only adds to the keyboard: a pad pushed left with the right arrow held gives both.
        if (e.pad.y < 0) state.up = true;
        if (e.pad.y > 0) state.down = true;
        if (e.pad.x < 0) state.left = true;
        if (e.pad.x > 0) state.right = true;
        for (size_t n = 0; n < kPadGameButtons; ++n) {
            const int8_t button = padMap_[n];
            if (button >= 0 && button <= kLastPadButton && e.pad.buttons[button] != 0) state.buttons[n] = true;
        }
    }
    tickState_ = state;
}

void Sampler::advanceReadPosition(uint32_t tickTime) {
    if (tickTime > ring_[readPosition_].time) readPosition_ = next(readPosition_);
    if (readPosition_ == writeSnapshot_) readPosition_ = previous(writeSnapshot_);
}

void Sampler::endTicks() {
    readPosition_ = previous(writePosition_);
}

}  // namespace input
