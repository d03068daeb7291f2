#include "platform/clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(VirtualClock, MovesOnlyWhenTheDrivingThreadSleeps) {
    platform::VirtualClock clock;
    const uint32_t start = clock.nowMs();
    EXPECT_EQ(clock.nowMs(), start);
    clock.sleepMs(30);
    EXPECT_EQ(clock.nowMs(), start + 30);
}

TEST(VirtualClock, OtherThreadsWakeOnlyOnceTheirVirtualTimeHasPassed) {
    platform::VirtualClock clock;
    std::atomic<uint32_t> slept{0};
    std::thread sleeper([&] {
        const uint32_t start = clock.nowMs();
        clock.sleepMs(100);
        slept = clock.nowMs() - start;
    });
    // The driving thread moves time a millisecond at a time until the sleeper is back.
    for (int step = 0; slept == 0 && step < 100000; ++step) {
        clock.sleepMs(1);
        std::this_thread::yield();
    }
    sleeper.join();
    EXPECT_GE(slept, 100u);
}

}  // namespace
