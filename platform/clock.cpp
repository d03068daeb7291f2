#include "platform/clock.h"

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

VirtualClock::VirtualClock() : driver_(std::this_thread::get_id()) {}

uint32_t VirtualClock::nowMs() {
    std::lock_guard lock(mutex_);
    return now_;
}

void VirtualClock::sleepMs(uint32_t ms) {
    if (std::this_thread::get_id() == driver_) {
        advance(ms);
        return;
    }
    std::unique_lock lock(mutex_);
    const uint32_t wake = now_ + ms;
    moved_.wait(lock, [&] { return static_cast<int32_t>(now_ - wake) >= 0; });
}

void VirtualClock::advance(uint32_t ms) {
    {
        std::lock_guard lock(mutex_);
        now_ += ms;
    }
    moved_.notify_all();
}

}  // namespace platform
