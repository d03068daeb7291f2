#pragma once
// What the mixer pulls music from: the sequencer driving the synthesizer. It runs in the mixing
// thread; its owner changes it only under the output's lock.

#include <cstddef>

namespace platform::audio {

class MusicSource {
public:
    virtual ~MusicSource() = default;
    // Whether there is music to render; while there is none the mixer does not call render, so a
    // silent game costs no synthesizer time.
    virtual bool sounding() const = 0;
    // Writes `frames` stereo frames at the mix rate, full scale ±1.
    virtual void render(float* left, float* right, size_t frames) = 0;
};

}  // namespace platform::audio
