#pragma once
// Where the mix goes: a sound device that pulls it from its own thread, or the headless sink that
// pulls it on the main thread as the run's clock moves. The main thread changes the mixer only while
// it holds the output (std::lock_guard works on it): a short hold, with no file I/O and no memory
// freed inside, so the device never waits long and never mixes freed data.

#include <cstdint>

#include "platform/audio/mixer.h"

namespace platform::audio {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Change it only while the output is locked.
    virtual Mixer& mixer() = 0;
    virtual void lock() = 0;
    virtual void unlock() = 0;
    // Brings the output up to the present: the headless sink mixes the time that has passed; a
    // device writes what it has played to the recording. Called at least once per logic tick.
    virtual void update() = 0;
    // The run's sound ends (its devices are going): nothing more is played or mixed, so what shutdown
    // does afterwards neither sounds nor lengthens the recording.
    virtual void close() = 0;
};

}  // namespace platform::audio
