/*
 * Implements the real clock on the steady clock, and the virtual clock as a counter under one
 * mutex. Sleeps by the driving thread move the counter, while sleeps by other threads register a
 * Sleeper and block on the condition variable until the driver marks it woken. Threads from
 * startThread count as starting, then as awake, and the driver waits for both counts to reach zero
 * before it wakes anyone or moves time.
 */
#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace platform {

uint32_t RealClock::nowMs() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void RealClock::sleepMs(uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

uint32_t RealClock::randomSeed() {
    return static_cast<uint32_t>(std::time(nullptr));
}

namespace {

// Whether time `a` comes before `b` on the wrapping millisecond counter.
bool before(uint32_t a, uint32_t b) {
    // The signed difference orders times across the wrap: before(0xFFFFFFF0, 0x10) is true because
    // the difference is −32.
    return static_cast<int32_t>(a - b) < 0;
}

}  // namespace

VirtualClock::VirtualClock() : driver_(std::this_thread::get_id()) {}

uint32_t VirtualClock::nowMs() {
    std::lock_guard lock(mutex_);
    return now_;
}

void VirtualClock::sleepMs(uint32_t ms) {
    std::unique_lock lock(mutex_);
    if (std::this_thread::get_id() == driver_) {
        drive(lock, ms);
    } else {
        wait(lock, ms);
    }
}

std::thread VirtualClock::startThread(std::function<void()> body) {
    {
        std::lock_guard lock(mutex_);
        ++starting_;
    }
    const auto turns = [this](bool begin) {
        {
            std::lock_guard lock(mutex_);
            if (begin) {
                --starting_;
                ++awake_;
                turnTakers_.insert(std::this_thread::get_id());
            } else {
                --awake_;
                turnTakers_.erase(std::this_thread::get_id());
            }
        }
        changed_.notify_all();
    };
    try {
        return std::thread([turns, body = std::move(body)] {
            turns(true);
            body();
            turns(false);
        });
    } catch (...) {
        {
            // If the thread cannot be made, the starting count taken above is given back, or the
            // driver would wait on it forever.
            std::lock_guard lock(mutex_);
            --starting_;
        }
        changed_.notify_all();
        throw;
    }
}

void VirtualClock::advance(uint32_t ms) {
    std::lock_guard lock(mutex_);
    now_ += ms;
}

VirtualClock::Sleeper* VirtualClock::earliest() const {
    Sleeper* first = nullptr;
    for (Sleeper* sleeper : sleepers_) {
        if (!first || before(sleeper->wakeMs, first->wakeMs)) first = sleeper;
    }
    return first;
}

void VirtualClock::drive(std::unique_lock<std::mutex>& lock, uint32_t ms) {
    const uint32_t target = now_ + ms;
    for (;;) {
        changed_.wait(lock, [this] { return starting_ == 0 && awake_ == 0; });
        Sleeper* next = earliest();
        if (next && !before(now_, next->wakeMs)) {
            // Everyone whose time has come wakes; time stays until they have all had their turn.
            std::erase_if(sleepers_, [this](Sleeper* sleeper) {
                if (before(now_, sleeper->wakeMs)) return false;
                sleeper->woken = true;
                if (sleeper->takesTurns) ++awake_;
                return true;
            });
            changed_.notify_all();
            continue;
        }
        if (now_ == target) return;
        // Time jumps to the earlier of the next wake point and the target; e.g. with now 100,
        // target 150 and a sleeper at 120, it stops at 120, wakes that sleeper, waits for its
        // turn, then goes on to 150.
        now_ = next && before(next->wakeMs, target) ? next->wakeMs : target;
    }
}

void VirtualClock::wait(std::unique_lock<std::mutex>& lock, uint32_t ms) {
    const bool takesTurns = turnTakers_.contains(std::this_thread::get_id());
    // The Sleeper lives on this thread's stack; the driver removes it from sleepers_ when it sets
    // woken, before this thread can return.
    if (takesTurns) --awake_;  // its turn ends here
    Sleeper sleeper{now_ + ms, takesTurns};
    sleepers_.push_back(&sleeper);
    changed_.notify_all();
    changed_.wait(lock, [&sleeper] { return sleeper.woken; });
}

}  // namespace platform
