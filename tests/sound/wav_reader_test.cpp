// WAV files as GX_DS reads them into a data slot and makes a sound buffer of them: the chunk rules,
// the formats the mixer plays, and the text each failure leaves.

#include <gtest/gtest.h>

#include "platform/audio/pulled_output.h"
#include "sound/gx_ds.h"
#include "tests/sound/wave_bytes.h"
#include "tests/support/game_folder.h"
#include "tests/support/test_cases.h"

namespace {

using namespace testing_support;

// LoadsOrSaysWhy expects a load exactly when the case text is empty and compares errorText with
// it, so this text marks a file that must read and make a buffer.
constexpr char kLoads[] = "";
// Left by readWave when the file's chunks or format cannot be read.
constexpr char kInvalid[] = "x.wavのファイル内容が不正です。";
// Left by makeBuffer when readWave accepted the file but the mixer cannot play its format or data.
constexpr char kNoBuffer[] = "バッファーCreate失敗";

// Two 16-bit samples, 4 bytes: two mono frames or one stereo frame.
const std::string kTwoFrames = samples16({100, -100});

struct WaveCase {
    std::string name;
    std::string bytes;
    std::string text;  // the error text; empty: the file loads and a buffer is made
};

std::string withFormat(const std::string& format, const std::string& data = kTwoFrames) {
    return riffWave(chunk("fmt ", format) + chunk("data", data));
}

// Which of the two texts a case expects tells whether readWave or makeBuffer refused it. For
// truncated_data, the whole file is 12 bytes of RIFF and WAVE, a 24-byte fmt chunk and an 8-byte
// data header, which is 44 bytes, plus 4 data bytes. Cutting it to 46 bytes leaves 2 of the 4 data
// bytes the chunk declares. In block_align_wrong, one 16-bit channel has an align of 4 instead of
// 2. In less_than_a_frame, a stereo 16-bit frame needs 4 bytes but only 2 are given.
const WaveCase kCases[] = {
    {"fmt_of_16_bytes", withFormat(formatPayload(1, 22050, 16, 16)), kLoads},
    {"fmt_of_18_bytes", withFormat(formatPayload(1, 22050, 16, 18)), kLoads},
    {"fmt_of_14_bytes_leaves_bits_0", withFormat(formatPayload(1, 22050, 16, 14)), kNoBuffer},
    {"fmt_of_20_bytes", withFormat(formatPayload(1, 22050, 16, 20)), kInvalid},
    {"extensible_format", withFormat(formatPayload(2, 44100, 16, 40, 0xFFFE)), kInvalid},
    {"data_before_fmt", riffWave(chunk("data", kTwoFrames) + chunk("fmt ", formatPayload(1, 22050, 16))), kInvalid},
    {"data_before_and_after_fmt",
     riffWave(chunk("data", "xx") + chunk("fmt ", formatPayload(1, 22050, 16)) + chunk("data", kTwoFrames)), kLoads},
    {"odd_sized_LIST_chunk",
     riffWave(chunk("fmt ", formatPayload(1, 22050, 16)) + chunk("LIST", "abc") + chunk("data", kTwoFrames)), kLoads},
    {"odd_sized_fmt_chunk", riffWave(chunk("fmt ", formatPayload(1, 22050, 16, 17)) + chunk("data", kTwoFrames)),
     kLoads},
    {"truncated_data", pcmWav(1, 22050, 16, kTwoFrames).substr(0, 46), kInvalid},
    {"data_past_the_RIFF_chunk",
     chunk("RIFF", "WAVE" + chunk("fmt ", formatPayload(1, 22050, 16))) + chunk("data", kTwoFrames), kInvalid},
    {"no_data_chunk", riffWave(chunk("fmt ", formatPayload(1, 22050, 16))), kInvalid},
    {"other_RIFF_form_first", chunk("RIFF", "AVI " + chunk("fmt ", "x")) + withFormat(formatPayload(1, 8000, 8)),
     kLoads},
    {"not_a_RIFF_file", "hello, this is text", kInvalid},
    {"empty_file", "", kInvalid},
    {"bit8_mono_11025", pcmWav(1, 11025, 8, "\x80\x90"), kLoads},
    {"bit8_stereo_22050", pcmWav(2, 22050, 8, "\x80\x90"), kLoads},
    {"bit16_mono_44100", pcmWav(1, 44100, 16, kTwoFrames), kLoads},
    {"bit16_stereo_48000", pcmWav(2, 48000, 16, kTwoFrames), kLoads},
    {"not_PCM", withFormat(formatPayload(1, 22050, 16, 16, 3)), kNoBuffer},
    {"three_channels", withFormat(formatPayload(3, 22050, 16), samples16({1, 2, 3})), kNoBuffer},
    {"bit24", withFormat(formatPayload(1, 22050, 24), "abc"), kNoBuffer},
    {"rate_0", withFormat(formatPayload(1, 0, 16)), kNoBuffer},
    {"block_align_wrong", withFormat(le16(1) + le16(1) + le32(22050) + le32(44100) + le16(4) + le16(16)), kNoBuffer},
    {"less_than_a_frame", pcmWav(2, 22050, 16, "ab"), kNoBuffer},
    {"no_data_bytes", pcmWav(1, 22050, 16, ""), kNoBuffer},
};

void PrintTo(const WaveCase& c, std::ostream* os) {
    *os << c.name;
}

// A started device reading from the wave folder of a fresh game folder.
struct WaveDevice {
    // Files are written under wave/ in the game folder, and this prefix is the folder readWave is
    // given.
    WaveDevice() {
        device.initialize();
        device.waveFolder = "wave\\";
    }
    GameFolder folder;
    platform::VirtualClock clock;
    // The output has no writer, so nothing is recorded.
    platform::audio::PulledOutput output{clock, nullptr};
    sound::GX_DS device{&output};
};

class WaveFileTest : public testing::TestWithParam<WaveCase> {};

TEST_P(WaveFileTest, LoadsOrSaysWhy) {
    WaveDevice wave;
    wave.folder.write("wave/x.wav", GetParam().bytes);
    // makeBuffer runs only when readWave succeeds, so errorText comes from whichever step failed
    // first.
    const bool loaded = wave.device.readWave(0, "x.wav") && wave.device.makeBuffer(0, 0);
    EXPECT_EQ(loaded, GetParam().text.empty());
    EXPECT_EQ(wave.device.errorText, GetParam().text);
    EXPECT_FALSE(wave.device.error) << "a bad file fails only its own load";
}

INSTANTIATE_TEST_SUITE_P(Files, WaveFileTest, testing::ValuesIn(kCases), NameField());

TEST(WaveFileTest, LoadedFormatAndDataAreTheFilesOwn) {
    WaveDevice wave;
    wave.folder.write("wave/x.wav", pcmWav(2, 48000, 16, samples16({1, 2, 3, 4})));
    sound::GX_DS& device = wave.device;
    ASSERT_TRUE(device.readWave(3, "x.wav"));
    EXPECT_EQ(device.formats[3].nChannels, 2);
    EXPECT_EQ(device.formats[3].nSamplesPerSec, 48000u);
    EXPECT_EQ(device.formats[3].nBlockAlign, 4);
    // Four 16-bit samples, which is two stereo frames of 4 bytes each.
    EXPECT_EQ(device.dataSizes[3], 8);
    EXPECT_EQ(std::string(device.data[3]->begin(), device.data[3]->end()), samples16({1, 2, 3, 4}));
}

TEST(WaveFileTest, MissingFileAndIndexBeyondTheTable) {
    WaveDevice wave;
    sound::GX_DS& device = wave.device;
    EXPECT_FALSE(device.readWave(0, "missing.wav"));
    EXPECT_EQ(device.errorText, "missing.wavがロード出来ませんでした。");
    // Index 30 lies outside the slot table, so both readWave and makeBuffer refuse it with the
    // same text.
    EXPECT_FALSE(device.readWave(30, "missing.wav"));
    EXPECT_EQ(device.errorText, "生成最大数を超えています。");
    EXPECT_FALSE(device.makeBuffer(30, 0));
    EXPECT_EQ(device.errorText, "生成最大数を超えています。");
}

TEST(WaveFileTest, WithoutADeviceNothingLoads) {
    GameFolder folder;
    folder.write("wave/x.wav", pcmWav(1, 22050, 16, kTwoFrames));
    // Without an output, initialize fails, and readWave then refuses even a valid file that is
    // present.
    sound::GX_DS device(nullptr);
    EXPECT_FALSE(device.initialize());
    EXPECT_EQ(device.errorText, "Create失敗");
    device.waveFolder = "wave\\";
    EXPECT_FALSE(device.readWave(0, "x.wav"));
}

}  // namespace
