#pragma once
// Millisecond time for the engine: a wrapping 32-bit counter, as the frame loop and the input ring
// expect, and a sleep. The virtual clock moves only when the engine sleeps, so a run's pacing and
// tick timing, and what the sampling thread sees at each of its turns, are the same on every
// machine.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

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
    // Starts `body` on a thread of its own that sleeps on this clock (a virtual clock gives such a
    // thread exact turns, see below). Throws std::system_error when no thread can be made.
    virtual std::thread startThread(std::function<void()> body) { return std::thread(std::move(body)); }
};

class RealClock final : public Clock {
public:
    uint32_t nowMs() override;
    void sleepMs(uint32_t ms) override;
    uint32_t randomSeed() override;
};

// Time advances only when the driving thread (the one that created the clock) sleeps. Any other
// thread that sleeps waits until the driving thread has moved time to its wake-up point.
//
// Turns are exact for threads started with startThread: time never moves while one of them is
// awake. When the driver's sleep reaches such a thread's wake-up point, time stops there until the
// thread sleeps again or ends, and only then goes on; a thread that has just started holds time
// until it first sleeps. So a background thread runs at the same virtual moments, and sees the same
// state, in every run. The driver must not sleep while holding a lock such a thread takes in its
// turn. Other threads that sleep on the clock are woken on time but not waited for.
class VirtualClock final : public Clock {
public:
    // A non-zero start: some tables treat a time stamp of 0 as "empty".
    static constexpr uint32_t kStartMs = 10000;

    VirtualClock();
    uint32_t nowMs() override;
    void sleepMs(uint32_t ms) override;
    uint32_t randomSeed() override { return nowMs(); }
    std::thread startThread(std::function<void()> body) override;
    // Moves time forward without sleeping (tests use it to stand for slow work). Sleepers whose
    // wake-up point it passes take their turns at the driving thread's next sleep.
    void advance(uint32_t ms);

private:
    struct Sleeper {
        uint32_t wakeMs;
        bool takesTurns;
        bool woken = false;
    };
    void drive(std::unique_lock<std::mutex>& lock, uint32_t ms);
    void wait(std::unique_lock<std::mutex>& lock, uint32_t ms);
    // The sleeper that wakes first; null when none sleeps.
    Sleeper* earliest() const;

    std::mutex mutex_;
    std::condition_variable changed_;
    uint32_t now_ = kStartMs;
    std::thread::id driver_;
    std::vector<Sleeper*> sleepers_;
    std::set<std::thread::id> turnTakers_;  // the threads of startThread that run
    uint32_t starting_ = 0;                 // threads of startThread not running yet
    uint32_t awake_ = 0;                    // turn takers running and not asleep
};

}  // namespace platform
