#pragma once
// A synthesizer that renders silence and records every message it gets with the frame it was sent
// before, so tests see exactly when and in which order the sequencer sends.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/audio/midi_synth.h"

namespace testing_support {

class RecordingSynth final : public platform::audio::MidiSynth {
public:
    struct Message {
        int64_t frame;
        uint8_t status, data1, data2;
    };

    void channelMessage(uint8_t status, uint8_t data1, uint8_t data2) override {
        messages.push_back({frame, status, data1, data2});
    }
    void systemExclusive(const uint8_t* data, size_t size) override {
        messages.push_back({frame, 0xF0, size > 0 ? data[0] : uint8_t{0}, static_cast<uint8_t>(size)});
    }
    uint8_t controllerDefault(uint8_t controller) const override { return controller == 7 ? 100 : 0; }
    void render(float* left, float* right, size_t frames) override {
        std::fill(left, left + frames, 0.0f);
        std::fill(right, right + frames, 0.0f);
        frame += static_cast<int64_t>(frames);
    }

    // The frames at which note-ons were sent.
    std::vector<int64_t> noteOns() const {
        std::vector<int64_t> frames;
        for (const Message& m : messages) {
            if ((m.status & 0xF0) == 0x90 && m.data2 > 0) frames.push_back(m.frame);
        }
        return frames;
    }

    int64_t frame = 0;
    std::vector<Message> messages;
};

}  // namespace testing_support
