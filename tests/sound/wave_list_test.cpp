// The scripts' wave handles: shared data slots, one buffer per load, the table limits, handles out
// of range, and a bad file failing only its own load.

#include "sound/wave_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/sound/test_output.h"
#include "tests/sound/wave_bytes.h"
#include "tests/support/game_folder.h"

namespace {

using namespace testing_support;

// Each test binds a WAVE_LIST to an initialised device whose output the test mixes itself. Every
// file holds one level, so the first left sample of the mix shows which handles are sounding, and
// how many.
class WaveListTest : public testing::Test {
protected:
    WaveListTest() {
        device.initialize();
        device.waveFolder = "wave\\";
        // Binding comes after initialize and waveFolder are set, so the list's loads read from the
        // wave folder.
        list.bind(device);
    }

    // A mono file whose every sample is `level`.
    void writeLevel(const std::string& name, int16_t level) {
        // 4410 samples is 0.1 s at 44100 Hz, which leaves enough frames for each nextLevel() call.
        folder.write("wave/" + name, pcmWav(1, 44100, 16, samples16(std::vector<int16_t>(4410, level))));
    }
    // The left sample of the mix's next frame.
    int16_t nextLevel() { return output.mix(1)[0]; }

    GameFolder folder;
    TestOutput output;
    sound::GX_DS device{&output};
    sound::WAVE_LIST list;
};

TEST_F(WaveListTest, OneFileTwiceGivesTwoHandlesOnOneSlotThatBothSound) {
    writeLevel("a.wav", 1000);
    const int32_t first = list.loadWave("a.wav");
    const int32_t second = list.loadWave("a.wav");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // A handle maps to a slot index, so loading the same file twice gives two handles on one slot
    // with a count of 2.
    EXPECT_EQ(list.handles[first], list.handles[second]);
    EXPECT_EQ(list.referenceCounts[list.handles[first]], 2);
    list.playWave(first);
    list.playWave(second);
    EXPECT_EQ(nextLevel(), 2000);

    // Unloading one handle sets it to -1 and lowers the count, but the slot keeps its name and
    // data while the other handle uses them.
    list.unloadWave(first);
    EXPECT_EQ(list.handles[first], -1);
    EXPECT_EQ(list.referenceCounts[list.handles[second]], 1);
    EXPECT_EQ(list.names[list.handles[second]], "a.wav");
    EXPECT_EQ(nextLevel(), 1000) << "the other handle keeps playing its data";
    list.stopWave(second);
    EXPECT_EQ(nextLevel(), 0);
    list.playWave(second);
    EXPECT_EQ(nextLevel(), 1000);

    // When the count reaches 0, every name is cleared and the slot's data is freed.
    list.unloadWave(second);
    EXPECT_TRUE(std::all_of(list.names.begin(), list.names.end(), [](const std::string& n) { return n.empty(); }));
    EXPECT_FALSE(device.data[0]) << "the last unload frees the data";
}

TEST_F(WaveListTest, The31stHandleAndThe31stFileGetNone) {
    writeLevel("a.wav", 1);
    // Handles are given out in order 0 to 29, all on one slot, and the 31st handle is refused.
    for (int32_t i = 0; i < 30; ++i) ASSERT_EQ(list.loadWave("a.wav"), i);
    EXPECT_EQ(list.loadWave("a.wav"), -1);
    for (int32_t i = 0; i < 30; ++i) list.unloadWave(i);

    const auto file = [](int32_t i) { return std::to_string(i) + ".wav"; };
    for (int32_t i = 0; i < 31; ++i) writeLevel(file(i), 1);
    // 30 distinct files fill every slot, so 30.wav gets -1 even though handles are free.
    for (int32_t i = 0; i < 30; ++i) ASSERT_EQ(list.loadWave(file(i)), i);
    EXPECT_EQ(list.loadWave("30.wav"), -1) << "30 files are loaded";
    list.unloadWave(7);
    // Unloading handle 7 frees both its handle and its slot, and the next load takes 7.
    EXPECT_EQ(list.loadWave("30.wav"), 7) << "a freed slot and handle are used again";
}

TEST_F(WaveListTest, HandlesOutOfRangeDoNothing) {
    writeLevel("a.wav", 1000);
    const int32_t handle = list.loadWave("a.wav");
    list.playWave(-1);
    list.playWave(30);
    list.stopWave(30);
    list.unloadWave(99);
    list.unloadWave(-1);
    EXPECT_EQ(nextLevel(), 0);
    // The out-of-range calls left handle 0 on slot 0 with a count of 1, and nothing played.
    EXPECT_EQ(list.handles[handle], 0);
    EXPECT_EQ(list.referenceCounts[0], 1);
}

TEST_F(WaveListTest, AMissingOrBrokenFileFailsOnlyItsOwnLoad) {
    writeLevel("a.wav", 1000);
    folder.write("wave/broken.wav", "RIFF");
    // Failed loads take no handle, so the first good load still gets 0.
    EXPECT_EQ(list.loadWave("missing.wav"), -1);
    EXPECT_EQ(list.loadWave("broken.wav"), -1);
    const int32_t handle = list.loadWave("a.wav");
    EXPECT_EQ(handle, 0);
    list.playWave(handle);
    EXPECT_EQ(nextLevel(), 1000);
}

TEST_F(WaveListTest, NamesAreComparedOverTheirFirst256Bytes) {
    // The prefix is 4 bytes and the n's are 252, so the name is exactly 256 bytes.
    const std::string base = "sub\\" + std::string(252, 'n');  // a file name is at most 255 bytes
    folder.write("wave/sub/" + base.substr(4), pcmWav(1, 44100, 16, samples16({5})));
    EXPECT_EQ(list.loadWave(base), 0);
    // The tail lies past the 256 compared bytes, so the name matches the loaded slot, and the file
    // named with the tail, which does not exist, is never opened.
    EXPECT_EQ(list.loadWave(base + "tail"), 1) << "same first 256 bytes: the same slot, no file read";
    EXPECT_EQ(list.handles[0], list.handles[1]);
}

// A list that was never bound returns -1 from loadWave, and its other functions have no effect.
TEST(WaveListUnbound, EveryFunctionDoesNothing) {
    sound::WAVE_LIST list;
    EXPECT_EQ(list.loadWave("a.wav"), -1);
    list.playWave(0);
    list.stopWave(0);
    list.unloadWave(0);
}

}  // namespace
