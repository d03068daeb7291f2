#pragma once
// The input ring and the sampling thread's work. The shell holds the input lock around the reading
// of the assignment, the ring's reset and the operations of the logic ticks; samplingLoop runs on
// the sampling thread and takes the lock itself.

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>

namespace engine {

// What the scripts read in a logic tick: the four directions and the five buttons of the sample the
// tick took.
struct TickState {
    bool up = false, down = false, left = false, right = false;
    std::array<bool, 5> buttons{};
};

class InputSampler {
public:
    virtual ~InputSampler() = default;
    // The sampling thread's body: samples every 100 ms, storing each under `inputLock`, until
    // `running()` turns false.
    virtual void samplingLoop(std::mutex& inputLock, const std::function<bool()>& running) = 0;
    // Reads the key and pad assignment file.
    virtual void readAssignments() = 0;
    // When the frame loop starts: one sample, then the ring emptied (the tick time, the shell's,
    // starts again at the same moment).
    virtual void resetRing() = 0;
    // While paused the thread takes no samples.
    virtual void setPaused(bool paused) = 0;
    // Around the logic ticks of a frame: remember where the thread writes.
    virtual void beginTicks() = 0;
    // Before each tick: the tick state from the oldest unconsumed sample.
    virtual void takeTickState() = 0;
    // After each tick: move past that sample once the tick time has passed it.
    virtual void advanceReadPosition(uint32_t tickTime) = 0;
    // After the ticks: the next frame starts reading at the newest sample.
    virtual void endTicks() = 0;
    // The state the latest tick took (also read while a frame is drawn).
    virtual TickState tickState() const = 0;
};

}  // namespace engine
