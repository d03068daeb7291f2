#pragma once
// What the sequencer drives: a General MIDI synthesizer that takes channel messages and
// system-exclusive messages and renders stereo frames. FluidSynth in a run; tests and the fuzz
// target bring one that only records.

#include <cstddef>
#include <cstdint>

namespace platform::audio {

class MidiSynth {
public:
    virtual ~MidiSynth() = default;
    // A channel message: status 0x80 … 0xEF and its data bytes (the second is 0 where there is none).
    virtual void channelMessage(uint8_t status, uint8_t data1, uint8_t data2) = 0;
    // A system-exclusive message without its leading F0 and its final F7.
    virtual void systemExclusive(const uint8_t* data, size_t size) = 0;
    // The value a controller has on a channel that nothing has changed.
    virtual uint8_t controllerDefault(uint8_t controller) const = 0;
    // Writes the next `frames` stereo frames, full scale ±1.
    virtual void render(float* left, float* right, size_t frames) = 0;
};

}  // namespace platform::audio
