// MIDI music as the scripts drive it, on FluidSynth with a tiny sine SoundFont, recorded by the
// headless sink on the virtual clock: onsets across loops, fades on the logic ticks, playing again
// without reloading, the load failures, and a missing SoundFont.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/audio/pulled_output.h"
#include "sound/midi_music.h"
#include "sound/wave_sound.h"
#include "tests/sound/midi_bytes.h"
#include "tests/support/game_folder.h"
#include "tests/support/test_cases.h"

namespace {

using namespace testing_support;

// One loop from the beat-2 start point to the end at beat 4, in frames at 44100 a second: 66150
// frames, which is 1.5 s or 30 ticks of 50 ms.
constexpr double kPass = 22050 + 44100;  // beat 2 to 3 at 120 beats a minute, beat 3 to 4 at 60

// Division 96, no reverb or chorus: a note of half a beat on each beat, the tempo halving at beat 3,
// the end at beat 4.
const std::string kBeats =
    midiHeader(0, 1, 96) + track(event(0, {0xB0, 91, 0}) + event(0, {0xB0, 93, 0}) + event(0, {0x90, 69, 127}) +
                                 event(48, {0x80, 69, 0}) + event(48, {0x90, 69, 127}) + event(48, {0x80, 69, 0}) +
                                 event(48, {0x90, 69, 127}) + event(48, {0x80, 69, 0}) + tempo(48, 1000000) +
                                 event(0, {0x90, 69, 127}) + event(48, {0x80, 69, 0}) + endOfTrack(48));

// Each test gets a fresh game folder holding the sine SoundFont and the song, and one pulled
// output on the virtual clock whose mix is written to mix.wav. WaveSound and MidiMusic share that
// output, and recorded() ends the run before the file is read.
class MusicTest : public testing::Test {
protected:
    MusicTest() {
        folder.write("sine.sf2", sineSoundFont());
        folder.write("midi/beats.mid", kBeats);
        std::string error;
        output = std::make_shared<platform::audio::PulledOutput>(clock,
                                                                 platform::audio::WavWriter::create(recording, error));
        sound.emplace(output);
        // The first SoundFont candidate does not exist and the sine SoundFont comes second, so a
        // successful start() means initialise went on past the missing file.
        music.emplace(output, clock, std::vector<std::string>{"missing.sf2", (folder.path() / "sine.sf2").string()});
    }

    bool start() {
        std::string error;
        return music->initialise(*sound, (folder.path() / "midi").string(), error);
    }
    // Each tick moves the virtual clock 50 ms, which is 2205 frames, before music->tick(), so
    // fades and loops advance only as fast as these calls.
    void ticks(int count) {
        for (int i = 0; i < count; ++i) {
            clock.advance(50);
            music->tick();
        }
    }
    // Ends the run and gives the left channel of its recording.
    std::vector<int16_t> recorded() {
        // Music and sound both hold the output, so both are released before it, and the recording
        // is opened only after all three are gone.
        music.reset();
        sound.reset();
        output.reset();
        std::vector<int16_t> left;
        // A recording that cannot be read, or is not 16-bit, gives no samples, so onset checks
        // then see silence.
        const std::vector<int16_t> both = recordedSamples(recording).value_or(std::vector<int16_t>{});
        // The recording is interleaved stereo, so the even indices are the left channel.
        for (size_t i = 0; i < both.size(); i += 2) left.push_back(both[i]);
        return left;
    }

    // Members are built in declaration order, and recording needs folder.path(), so folder must
    // stay declared first.
    GameFolder folder;
    std::string recording = (folder.path() / "mix.wav").string();
    platform::VirtualClock clock;
    std::shared_ptr<platform::audio::PulledOutput> output;
    // Held in optionals so recorded() can destroy them before the output while the fixture lives
    // on.
    std::optional<sound::WaveSound> sound;
    std::optional<sound::MidiMusic> music;
};

// Frames where a sound begins after at least 2000 frames of silence.
std::vector<size_t> onsets(const std::vector<int16_t>& samples) {
    std::vector<size_t> found;
    // Starting at 2000 lets a sound in the very first frame count as an onset.
    size_t quiet = 2000;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) > 1000) {
            if (quiet >= 2000) found.push_back(i);
            quiet = 0;
        } else if (std::abs(samples[i]) < 100) {
            ++quiet;
        }
    }
    return found;
}

// Each pass has two onsets: the note at beat 2 at origin + k * kPass, and the note at beat 3 22050
// frames later (half a second at 120 beats a minute), each within 64 frames.
void expectOnsetsFrom(const std::vector<size_t>& found, size_t first, double origin, int passes) {
    ASSERT_GE(found.size(), first + 2 * passes);
    for (int k = 0; k < passes; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(static_cast<double>(found[first + 2 * k]), origin + k * kPass, 64);
        EXPECT_NEAR(static_cast<double>(found[first + 2 * k + 1]), origin + k * kPass + 22050, 64);
    }
}

TEST_F(MusicTest, NotesSoundOnTheirBeatsAcrossLoopsFromTheStartPoint) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(music->loadMidi("beats.mid"));
    // Music time counts 8 units per tick, or 768 per beat at division 96, so 1536 is tick 192, the
    // start of beat 2 counting from 0.
    music->playMidi(1536);  // beat 2
    ticks(90);              // three passes of 1.5 s
    music->playMidi(-5);    // outside the song: from beat 2 again
    ticks(60);
    const std::vector<size_t> found = onsets(recorded());
    expectOnsetsFrom(found, 0, 0, 3);
    // The second play starts after 90 ticks, which is 90 * 50 * 44.1 = 198450 frames. The first
    // three passes gave onsets 0 to 5, so this run's onsets start at index 6.
    expectOnsetsFrom(found, 6, 90 * 50 * 44.1, 2);
}

TEST_F(MusicTest, AFadeOf2000MsSteps40TicksDownToMinus500ThenStops) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(music->loadMidi("beats.mid"));
    music->playMidi(0);
    ticks(1);
    // Volume is 100 once play has started and one tick has run.
    EXPECT_EQ(music->device().volume, 100);
    // 2000 ms is 40 ticks of 50 ms, and the fade goes from 100 to -500, which is 600 / 40 = 15 per
    // tick.
    music->setMidiValume(2000);
    music->setMidiValume(100);  // ignored: a fade runs
    // Starting at 101 makes the first step's check only require that the volume not rise above
    // 100.
    int32_t previous = 101;
    for (int k = 1; k <= 40; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(music->playing());
        ticks(1);
        const int32_t volume = music->device().volume;
        // After k ticks the volume should be 100 - 15k, for example 85 after one tick and -500
        // after forty.
        EXPECT_NEAR(volume, 100 - 15 * k, 1);
        EXPECT_LT(volume, previous);
        previous = volume;
    }
    EXPECT_EQ(music->device().volume, -500);
    EXPECT_FALSE(music->playing());
    ticks(10);
    const std::vector<int16_t> samples = recorded();
    // One tick before the fade and 40 fade ticks: 41 * 50 * 44.1 = 90405 frames. With the 10 ticks
    // after it, the recording holds 51 ticks, which is 112455 frames.
    const size_t fadeEnd = 41 * 50 * 441 / 10;
    ASSERT_EQ(samples.size(), 51u * 50 * 441 / 10);
    EXPECT_FALSE(onsets(samples).empty());
    for (size_t i = fadeEnd; i < samples.size(); ++i) ASSERT_EQ(samples[i], 0) << i;
}

// Playing again after the fade has stopped must put the volume back to 100 rather than keep -500.
TEST_F(MusicTest, AFadeOf0StopsAtTheNextTickAndPlayRestoresTheVolume) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(music->loadMidi("beats.mid"));
    music->playMidi(0);
    music->setMidiValume(0);
    EXPECT_TRUE(music->playing());
    ticks(1);
    EXPECT_FALSE(music->playing());
    EXPECT_EQ(music->device().volume, -500);
    music->playMidi(0);
    EXPECT_EQ(music->device().volume, 100);
}

TEST_F(MusicTest, PlayAfterASceneChangePlaysTheLastLoadedSongWithoutReloading) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(music->loadMidi("beats.mid"));
    music->stopMidi();
    // The song file is gone before play, so a sound in the recording can only come from the song
    // kept in memory.
    std::filesystem::remove(folder.path() / "midi/beats.mid");
    music->playMidi(0);
    EXPECT_TRUE(music->playing());
    EXPECT_EQ(music->device().loadedName, "beats.mid");
    ticks(20);
    EXPECT_FALSE(onsets(recorded()).empty());
}

TEST_F(MusicTest, StopWithNothingLoadedOnlySetsThePlayState) {
    ASSERT_TRUE(start());
    music->stopMidi();
    music->unloadMidi();
    music->playMidi(0);
    // Play sets kPlaying even with no song, and a following stop sets kStopped.
    EXPECT_EQ(music->device().playState, sound::GX_DM::kPlaying) << "play sets the state before it finds nothing";
    music->stopMidi();
    EXPECT_EQ(music->device().playState, sound::GX_DM::kStopped);
}

struct LoadCase {
    std::string name;
    // A case with an empty byte string writes no file, which gives the missing_file case.
    std::string bytes;  // empty: no file
    std::string code;
};

void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

// Reuses the MusicTest fixture, so each load case gets its own folder, output and music.
class MusicLoadTest : public MusicTest, public testing::WithParamInterface<LoadCase> {};

// beats.mid is loaded first, so the check on loadedName shows that a failed load drops the earlier
// song too.
TEST_P(MusicLoadTest, AFailedLoadSaysWhyAndForgetsTheName) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(music->loadMidi("beats.mid"));
    if (!GetParam().bytes.empty()) folder.write("midi/bad.mid", GetParam().bytes);
    EXPECT_FALSE(music->loadMidi("bad.mid"));
    // The error text names the file, then a CRLF, then the loader code in brackets.
    EXPECT_EQ(music->device().errorText, "ファイル[bad.mid]が読み込めませんでした。\r\n[" + GetParam().code + "]");
    EXPECT_EQ(music->device().loadedName, "");
    music->playMidi(0);
    // Play after the failure must leave the recording with no onsets, so beats.mid is not played
    // either.
    EXPECT_FALSE(onsets(recorded()).size()) << "nothing is remembered to play";
}

const LoadCase kLoadCases[] = {
    {"missing_file", "", "DMUS_E_LOADER_FAILEDOPEN"},
    {"not_a_midi_file", "RIFF    WAVE", "DMUS_E_LOADER_FORMATNOTSUPPORTED"},
    {"format_2", midiHeader(2, 1, 96) + track(endOfTrack(0)), "DMUS_E_LOADER_FORMATNOTSUPPORTED"},
    {"smpte_time", midiHeader(1, 1, 0xE250) + track(endOfTrack(0)), "DMUS_E_LOADER_FORMATNOTSUPPORTED"},
};

INSTANTIATE_TEST_SUITE_P(Failures, MusicLoadTest, testing::ValuesIn(kLoadCases), NameField());

// Both candidates fail: none.sf2 does not exist, and not.sf2 holds only a RIFF and sfbk header.
// The output is given no writer, so nothing is recorded.
TEST(MusicStart, WithoutASoundFontMusicStaysOff) {
    GameFolder folder;
    folder.write("midi/beats.mid", kBeats);
    folder.write("not.sf2", "RIFF    sfbk");
    platform::VirtualClock clock;
    auto output = std::make_shared<platform::audio::PulledOutput>(clock, nullptr);
    sound::WaveSound wave(output);
    sound::MidiMusic music(output, clock,
                           {(folder.path() / "none.sf2").string(), (folder.path() / "not.sf2").string()});
    std::string error;
    EXPECT_FALSE(music.initialise(wave, "midi", error));
    EXPECT_EQ(error, "シンセサイザが選択できませんでした");
    // After the failed initialise, load and play do nothing, so playing() stays false.
    EXPECT_FALSE(music.loadMidi("beats.mid"));
    music.playMidi(0);
    EXPECT_FALSE(music.playing());
}

}  // namespace
