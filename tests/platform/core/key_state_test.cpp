/*
 * Tests KeyState, which counts presses and releases per key code, and KeyReader, which answers
 * keyDown for one reader over a shared KeyState. A key reads as down while held, and a tap that
 * came and went between two questions reads as down exactly once for each reader. Each reader has
 * its own record of taps seen, and a reader made after a tap does not see it.
 */
#include "platform/key_state.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyState, AKeyIsDownWhileHeldAndOnceAfterATap) {
    platform::KeyState keys;
    platform::KeyReader reader(keys);
    EXPECT_FALSE(reader.keyDown('Z'));
    keys.press('Z');
    EXPECT_TRUE(reader.keyDown('Z'));
    EXPECT_TRUE(reader.keyDown('Z')) << "still held";
    keys.release('Z');
    EXPECT_FALSE(reader.keyDown('Z'));
    keys.press('Z');
    keys.release('Z');
    // Press and release both happen before this question, so only the tap record can make the
    // answer true; the next question finds it already reported.
    EXPECT_TRUE(reader.keyDown('Z')) << "the tap between two questions";
    EXPECT_FALSE(reader.keyDown('Z')) << "seen once";
}

TEST(KeyState, ReadersNeverTakeEachOthersTaps) {
    platform::KeyState keys;
    platform::KeyReader sampler(keys), host(keys);
    keys.press(0x1B);
    keys.release(0x1B);
    EXPECT_TRUE(sampler.keyDown(0x1B));
    EXPECT_TRUE(host.keyDown(0x1B));
    platform::KeyReader late(keys);
    // The tap came before this reader was built, so its record starts past it.
    EXPECT_FALSE(late.keyDown(0x1B)) << "a tap before the reader existed is old news";
}

TEST(KeyState, TwoKeysOfOneCodeKeepItDownUntilBothAreUp) {
    platform::KeyState keys;
    platform::KeyReader reader(keys);
    // Presses of one code add up: two presses need two releases before the key reads as up.
    keys.press(0x10);  // left Shift
    keys.press(0x10);  // right Shift
    keys.release(0x10);
    EXPECT_TRUE(reader.keyDown(0x10));
    keys.release(0x10);
    // The count cannot drop below zero here, or the press below would leave it at zero and read as
    // up.
    keys.release(0x10);  // a stray release changes nothing
    EXPECT_FALSE(reader.keyDown(0x10));
    keys.press(0x10);
    EXPECT_TRUE(reader.keyDown(0x10));
}

TEST(KeyState, CodesOutsideTheTableAreNeverDown) {
    platform::KeyState keys;
    platform::KeyReader reader(keys);
    // Every code from 0 to 255 is held, so each false answer below comes from the range check
    // alone.
    for (int key = 0; key < 256; ++key) keys.press(static_cast<uint8_t>(key));
    EXPECT_FALSE(reader.keyDown(-1));
    EXPECT_FALSE(reader.keyDown(256));
    EXPECT_FALSE(reader.keyDown(0x15A));
}

}  // namespace
