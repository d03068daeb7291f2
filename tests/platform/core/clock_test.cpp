#include "platform/clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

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

// A thread of startThread wakes exactly at its wake-up points, whatever steps the driver takes and
// however slowly the thread runs, and the driver sees each turn done once its sleep has passed it.
TEST(VirtualClock, ItsThreadsTakeTheirTurnsAtExactMoments) {
    platform::VirtualClock clock;
    const uint32_t start = clock.nowMs();
    std::vector<uint32_t> turnStarts, turnEnds;
    std::atomic<int> turns{0};
    std::thread sampler = clock.startThread([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a late start holds time too
        for (int i = 0; i < 5; ++i) {
            turnStarts.push_back(clock.nowMs());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));  // real time passes, virtual time must not
            turnEnds.push_back(clock.nowMs());
            ++turns;
            clock.sleepMs(100);
        }
    });
    for (uint32_t elapsed = 7; elapsed < 700; elapsed += 7) {
        clock.sleepMs(7);
        EXPECT_EQ(turns, std::min<int>(5, 1 + elapsed / 100)) << "after " << elapsed << " ms";
    }
    sampler.join();
    const std::vector<uint32_t> expected{start, start + 100, start + 200, start + 300, start + 400};
    EXPECT_EQ(turnStarts, expected);
    EXPECT_EQ(turnEnds, expected);
}

TEST(VirtualClock, ATurnDueAfterAdvanceWaitsForTheNextSleep) {
    platform::VirtualClock clock;
    const uint32_t start = clock.nowMs();
    std::atomic<uint32_t> wokeAt{0};
    std::thread sleeper = clock.startThread([&] {
        clock.sleepMs(50);
        wokeAt = clock.nowMs();
    });
    clock.sleepMs(0);   // the thread is asleep
    clock.advance(80);  // slow work: nobody wakes meanwhile
    EXPECT_EQ(wokeAt, 0u);
    clock.sleepMs(1);
    EXPECT_EQ(wokeAt, start + 80) << "woken when the driver next slept, before time moved on";
    sleeper.join();
}

}  // namespace
