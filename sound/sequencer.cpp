/*
 * Plays a PlayPlan into the synthesizer in blocks of kBlockFrames frames. render copies finished
 * blocks out with the gain applied. renderBlock first sends every event due before the block's
 * end, handling pass ends and restarts, then has the synth render the block. start swaps the plan
 * and rewinds every counter.
 */
#include "sound/sequencer.h"

#include <algorithm>

namespace sound {
namespace {

constexpr uint8_t kControl = 0xB0;
constexpr uint8_t kProgram = 0xC0;
constexpr uint8_t kPressure = 0xD0;
constexpr uint8_t kPitchBend = 0xE0;
constexpr uint8_t kSustain = 64;
constexpr uint8_t kAllSoundOff = 120;
constexpr uint8_t kResetControllers = 121;
constexpr uint8_t kAllNotesOff = 123;

}  // namespace

std::shared_ptr<const PlayPlan> Sequencer::start(std::shared_ptr<const PlayPlan> plan) {
    // All sound goes off on every channel, so notes of the old plan stop before the new one takes
    // over.
    for (uint8_t channel = 0; channel < 16; ++channel) synth_.channelMessage(kControl | channel, kAllSoundOff, 0);
    std::swap(plan_, plan);
    finished_ = false;
    passStarting_ = true;
    pass_ = 0;
    nextEvent_ = 0;
    sample_ = 0;
    // A used-up block makes the next render call produce a fresh one from sample 0.
    blockUsed_ = kBlockFrames;
    return plan;
}

void Sequencer::render(float* left, float* right, size_t frames) {
    while (frames > 0) {
        if (blockUsed_ == kBlockFrames) {
            // Once nothing sounds, the rest of the request is filled with silence below.
            if (!sounding()) break;
            renderBlock();
            blockUsed_ = 0;
        }
        const size_t count = std::min(frames, kBlockFrames - blockUsed_);
        for (size_t i = 0; i < count; ++i) {
            left[i] = blockLeft_[blockUsed_ + i] * gain_;
            right[i] = blockRight_[blockUsed_ + i] * gain_;
        }
        blockUsed_ += count;
        left += count;
        right += count;
        frames -= count;
    }
    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);
}

void Sequencer::renderBlock() {
    const PlayPlan& plan = *plan_;
    const auto blockEnd = static_cast<double>(sample_ + static_cast<int64_t>(kBlockFrames));
    for (;;) {
        if (passStarting_) {
            applyStartState();
            passStarting_ = false;
        }
        // Each pass's times count from its own start, so passes add no rounding.
        const double passStart = pass_ * plan.passSamples;
        // Events are sent before the block is rendered, so each one sounds at the start of the
        // block its time falls in.
        while (nextEvent_ < plan.eventSamples.size() && passStart + plan.eventSamples[nextEvent_] < blockEnd) {
            send(plan.song->events[plan.firstEvent + nextEvent_++]);
        }
        // If events remain, or the pass reaches past this block, the loop waits for the next
        // block. Otherwise the pass ended inside this block and the next pass begins here too.
        if (nextEvent_ < plan.eventSamples.size() || passStart + plan.passSamples >= blockEnd) break;
        // Notes still held are released at every pass end, including the last.
        releaseNotes();
        if (pass_ == kRepeats) {
            finished_ = true;
            break;
        }
        ++pass_;
        nextEvent_ = 0;
        passStarting_ = true;
    }
    synth_.render(blockLeft_.data(), blockRight_.data(), kBlockFrames);
    sample_ += static_cast<int64_t>(kBlockFrames);
}

void Sequencer::send(const MidiEvent& event) {
    if (event.systemExclusive()) {
        synth_.systemExclusive(plan_->song->sysex.data() + event.sysexStart, event.sysexSize);
    } else {
        synth_.channelMessage(event.status, event.data1, event.data2);
    }
}

void Sequencer::applyStartState() {
    const PlayPlan& plan = *plan_;
    for (uint8_t channel = 0; channel < 16; ++channel) {
        if (!(plan.usedChannels & 1 << channel)) continue;
        const uint8_t control = kControl | channel;
        // Reset all controllers, then set the touched controllers to the synth's defaults, bend to
        // centre (0x40 << 7 = 8192), pressure to none, and program 0 where no earlier program
        // applies. The events before the start then override all of it.
        synth_.channelMessage(control, kResetControllers, 0);
        for (uint8_t controller = 0; controller < 120; ++controller) {
            if (plan.touchedControllers[channel].test(controller)) {
                synth_.channelMessage(control, controller, synth_.controllerDefault(controller));
            }
        }
        synth_.channelMessage(kPitchBend | channel, 0, 0x40);
        synth_.channelMessage(kPressure | channel, 0, 0);
        if (plan.defaultProgramChannels & 1 << channel) synth_.channelMessage(kProgram | channel, 0, 0);
    }
    for (const MidiEvent& event : plan.stateEvents) send(event);
}

void Sequencer::releaseNotes() {
    for (uint8_t channel = 0; channel < 16; ++channel) {
        if (!(plan_->usedChannels & 1 << channel)) continue;
        // Sustain goes off first, since all notes off leaves notes held by the pedal still
        // sounding.
        synth_.channelMessage(kControl | channel, kSustain, 0);
        synth_.channelMessage(kControl | channel, kAllNotesOff, 0);
    }
}

}  // namespace sound
