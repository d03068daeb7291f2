/*
 * Tests SingleInstance, which holds a per-key lock for as long as the object lives: a second
 * holder of the same key is refused while the first lives and succeeds once it is destroyed or its
 * process is killed without running any destructor.
 */
#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A key of the test's own, so a game running on the machine does not interfere.
std::string testKey() {
    // The process id keeps keys of test runs on one machine apart.
    return "playhost-test-" + std::to_string(getpid());
}

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstEnds) {
    const std::string key = testKey();
    {
        platform::SingleInstance first(key);
        ASSERT_TRUE(first.acquired());
        platform::SingleInstance second(key);
        EXPECT_FALSE(second.acquired());
    }
    platform::SingleInstance again(key);
    EXPECT_TRUE(again.acquired());
}

TEST(SingleInstance, AKilledHolderDoesNotBlockTheNextRun) {
    const std::string key = testKey() + "-killed";
    int ready[2];
    // The pipe makes the parent wait until the child holds the lock before checking it.
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::SingleInstance held(key);
        const char acquired = held.acquired() ? 'y' : 'n';
        (void)!write(ready[1], &acquired, 1);
        // The child blocks here until killed, so the SingleInstance destructor never runs and only
        // process death can free the lock.
        pause();
        _exit(0);
    }
    char acquired = 0;
    ASSERT_EQ(read(ready[0], &acquired, 1), 1);
    ASSERT_EQ(acquired, 'y');
    // The temporary is built and destroyed within this expression, so it does not hold the key
    // afterwards.
    EXPECT_FALSE(platform::SingleInstance(key).acquired());
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // waitpid returns once the child has been reaped, so the lock must be free by now.
    EXPECT_TRUE(platform::SingleInstance(key).acquired());
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
