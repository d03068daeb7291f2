#pragma once
// Millisecond time for the engine: a wrapping 32-bit counter, as the frame loop and the input ring
// expect, and a sleep. The virtual clock moves only when the engine sleeps, so a run's pacing and
// tick timing are the same on every machine.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary origin; wraps after 49.7 days like the original timer.
    virtual uint32_t nowMs() = 0;
    virtual void sleepMs(uint32_t ms) = 0;
    // A seed for random numbers: the time of day on a real clock; on the virtual clock its own time,
    // so that a run repeats.
    virtual uint32_t randomSeed() = 0;
};

class RealClock final : public Clock {
public:
    uint32_t nowMs() override;
    void sleepMs(uint32_t ms) override;
    uint32_t randomSeed() override;
};

// Time advances only when the driving thread (the one that created the clock) sleeps. Any other
// thread that sleeps waits until the driving thread has moved time past its wake-up point, so a
// background thread takes its turns at the same virtual moments in every run.
class VirtualClock final : public Clock {
public:
    // A non-zero start: some tables treat a time stamp of 0 as "empty".
    static constexpr uint32_t kStartMs = 10000;

    VirtualClock();
    uint32_t nowMs() override;
    void sleepMs(uint32_t ms) override;
    uint32_t randomSeed() override { return nowMs(); }
    // Moves time forward without sleeping (tests use it to stand for slow work).
    void advance(uint32_t ms);

private:
    std::mutex mutex_;
    std::condition_variable moved_;
    uint32_t now_ = kStartMs;
    std::thread::id driver_;
};

}  // namespace platform
