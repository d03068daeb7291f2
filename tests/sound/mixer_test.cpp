// The mix as the headless run records it: resampling, restarts, saturation, and the recording's
// length following the run's clock.

#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/audio/pulled_output.h"
#include "sound/wave_sound.h"
#include "tests/sound/test_output.h"
#include "tests/sound/wave_bytes.h"
#include "tests/support/game_folder.h"

namespace {

using namespace testing_support;

// The source sampled at the mix rate by linear interpolation, the last frame held.
double resampled(const std::vector<int16_t>& source, double position) {
    // Precondition: position is below source.size(). Position 2.5 averages source[2] and
    // source[3], and past the last frame, b equals a, so the final sample is held.
    const auto index = static_cast<size_t>(position);
    const double a = source[index];
    const double b = index + 1 < source.size() ? source[index + 1] : a;
    return a + (b - a) * (position - index);
}

// A headless run of 200 ms on the virtual clock that plays one sound at its start; the recording.
struct RecordedRun {
    // The folder must be declared before path, since path's initialiser uses folder and members
    // are initialised in declaration order.
    GameFolder folder;
    platform::VirtualClock clock;
    std::string path = (folder.path() / "mix.wav").string();

    std::vector<int16_t> run(const std::string& wav, uint32_t restartAfterMs = 0) {
        folder.write("wave/s.wav", wav);
        {
            std::string error;
            auto output =
                std::make_shared<platform::audio::PulledOutput>(clock, platform::audio::WavWriter::create(path, error));
            sound::WaveSound sound(output);
            sound.initialise();
            sound.setWaveFolder("wave\\");
            const int32_t handle = sound.loadWave("s.wav");
            sound.playWave(handle);
            if (restartAfterMs) {
                // The two advances always add up to 200 ms; for example, a restart at 30 ms is
                // followed by 170 ms more.
                clock.advance(restartAfterMs);
                sound.playWave(handle);
            }
            clock.advance(200 - restartAfterMs);
            // One update pulls the whole elapsed time at once: 200 ms at 44100 Hz is 8820 frames.
            output->update();
        }
        uint32_t rate = 0;
        std::optional<std::vector<int16_t>> samples = recordedSamples(path, &rate);
        EXPECT_EQ(rate, 44100u);
        return samples.value_or(std::vector<int16_t>{});
    }
};

TEST(MixerTest, ASineAt22050IsResampledToTheMixRate) {
    // 2205 frames at 22050 Hz last 100 ms, which becomes 4410 mix frames. Mix frame f reads source
    // position f/2, and every later frame is silent.
    const std::vector<int16_t> source = sine(1000, 22050, 2205, 20000);
    RecordedRun run;
    const std::vector<int16_t> mix = run.run(pcmWav(1, 22050, 16, samples16(source)));
    ASSERT_EQ(mix.size(), 8820u * 2) << "200 ms at 44100 frames a second";
    for (size_t frame = 0; frame < 8820; ++frame) {
        SCOPED_TRACE(frame);
        const double expected = frame < 4410 ? resampled(source, frame / 2.0) : 0.0;
        ASSERT_NEAR(mix[2 * frame], expected, 2);
        ASSERT_EQ(mix[2 * frame + 1], mix[2 * frame]) << "mono sounds on both sides";
    }
}

TEST(MixerTest, EightBitStereoAt11025) {
    std::string bytes;
    // 100 stereo frames with the left side rising and the right side falling. Eight-bit samples
    // center on 128, so the left becomes 256*i and the right -256*(i+1).
    for (int i = 0; i < 100; ++i) bytes += {static_cast<char>(128 + i), static_cast<char>(127 - i)};
    RecordedRun run;
    const std::vector<int16_t> mix = run.run(pcmWav(2, 11025, 8, bytes));
    // At 11025 Hz each source frame spans four mix frames, so 100 frames fill 400 and mix frame
    // 400 is the first silent one.
    for (size_t frame = 0; frame < 396; ++frame) {
        SCOPED_TRACE(frame);
        const double position = frame / 4.0;
        const auto index = static_cast<size_t>(position);
        const double next = index + 1 < 100 ? index + 1 : index;
        ASSERT_NEAR(mix[2 * frame], 256 * (index + (next - index) * (position - index)), 2);
        ASSERT_NEAR(mix[2 * frame + 1], -256 * (index + 1 + (next - index) * (position - index)), 2);
    }
    EXPECT_EQ(mix[2 * 400], 0);
}

TEST(MixerTest, PlayingAPlayingSoundStartsItAgain) {
    const std::vector<int16_t> source = sine(440, 44100, 4410, 10000);
    RecordedRun run;
    const std::vector<int16_t> mix = run.run(pcmWav(1, 44100, 16, samples16(source)), 30);
    // 30 ms at 44100 Hz is 1323 frames. The frames before the restart match the source from its
    // start, and from the restart on the source begins again at frame 0.
    const size_t restart = 30 * 441 / 10;  // 30 ms
    for (size_t frame = 0; frame < 4410; ++frame) {
        SCOPED_TRACE(frame);
        if (frame < restart) {
            ASSERT_EQ(mix[2 * frame], source[frame]);
        }
        ASSERT_EQ(mix[2 * (restart + frame)], source[frame]);
    }
}

TEST(MixerTest, ThirtyLoudVoicesSaturateAndNeverWrap) {
    GameFolder folder;
    // Thirty voices at 30000 add up to 900000, far outside 16 bits; the mix must clamp to 32767 or
    // -32768 rather than wrap to the opposite sign.
    folder.write("wave/up.wav", pcmWav(1, 44100, 16, samples16(std::vector<int16_t>(100, 30000))));
    folder.write("wave/down.wav", pcmWav(1, 44100, 16, samples16(std::vector<int16_t>(100, -30000))));
    auto output = std::make_shared<TestOutput>();
    sound::WaveSound sound(output);
    sound.initialise();
    sound.setWaveFolder("wave\\");
    for (const auto& [name, limit] : {std::pair{"up.wav", 32767}, std::pair{"down.wav", -32768}}) {
        SCOPED_TRACE(name);
        // Handles are expected to be 0 through 29 in order, on both passes, after the first pass
        // unloads all thirty.
        for (int32_t i = 0; i < 30; ++i) ASSERT_EQ(sound.loadWave(name), i);
        for (int32_t i = 0; i < 30; ++i) sound.playWave(i);
        for (int16_t sample : output->mix(100)) ASSERT_EQ(sample, limit);
        for (int32_t i = 0; i < 30; ++i) sound.unloadWave(i);
    }
}

TEST(MixerTest, TheRecordingLastsTheClockTimeWithFractionsCarried) {
    GameFolder folder;
    platform::VirtualClock clock;
    const std::string path = (folder.path() / "mix.wav").string();
    {
        std::string error;
        platform::audio::PulledOutput output(clock, platform::audio::WavWriter::create(path, error));
        // 1 ms is 44.1 frames, so the 0.1 frame must be carried between updates. Without it, 1000
        // updates would record 44000 frames instead of 44100.
        for (int i = 0; i < 1000; ++i) {
            clock.advance(1);
            output.update();
        }
    }
    EXPECT_EQ(recordedSamples(path)->size(), 44100u * 2);
    // A 44-byte header plus 4 bytes for each stereo 16-bit frame.
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 44100 * 4);
}

}  // namespace
