/*
 * Turns the clock time elapsed since the last update into mixed frames, in chunks no larger than
 * the buffer, and writes each chunk to the recording when there is one.
 */
#include "platform/audio/pulled_output.h"

#include <algorithm>

namespace platform::audio {
namespace {

constexpr size_t kBufferFrames = 4096;

}  // namespace

PulledOutput::PulledOutput(Clock& clock, std::unique_ptr<WavWriter> recording)
    : clock_(clock), recording_(std::move(recording)), lastMs_(clock.nowMs()), buffer_(kBufferFrames * 2) {
    if (recording_) recording_->setRate(kRate);
}

void PulledOutput::update() {
    if (closed_) return;
    const uint32_t now = clock_.nowMs();
    // Unsigned subtraction stays right across the counter's wrap; e.g. 23 ms with 300 carried
    // gives 1014600 thousandths, so 1014 frames now and 600 carried.
    const uint64_t thousandths = static_cast<uint64_t>(now - lastMs_) * kRate + carried_;
    lastMs_ = now;
    carried_ = static_cast<uint32_t>(thousandths % 1000);
    for (uint64_t frames = thousandths / 1000; frames > 0;) {
        const size_t block = static_cast<size_t>(std::min<uint64_t>(frames, kBufferFrames));
        mixer_.mix(buffer_.data(), block);
        if (recording_) recording_->write(buffer_.data(), block);
        frames -= block;
    }
}

}  // namespace platform::audio
