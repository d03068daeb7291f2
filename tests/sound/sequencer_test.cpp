// The sequencer against a synthesizer that records: when events are sent, what each pass starts
// with and ends with, 1000 repeats without drift, and stopping.

#include "sound/sequencer.h"

#include <gtest/gtest.h>

#include "sound/midi_file.h"
#include "sound/play_plan.h"
#include "tests/sound/midi_bytes.h"
#include "tests/sound/recording_synth.h"

namespace {

using namespace testing_support;

constexpr uint32_t kRate = 44100;

std::shared_ptr<const sound::MidiSong> song(const std::string& bytes) {
    auto read = sound::readMidiFile({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    EXPECT_TRUE(read);
    return std::make_shared<const sound::MidiSong>(std::move(*read));
}

// Renders `frames` frames in the odd-sized pieces a sound device asks for.
void renderFrames(sound::Sequencer& sequencer, int64_t frames) {
    std::vector<float> left(1000), right(1000);
    for (int64_t done = 0; done < frames;) {
        const auto piece = static_cast<size_t>(std::min<int64_t>(frames - done, 441 + done % 300));
        sequencer.render(left.data(), right.data(), piece);
        done += static_cast<int64_t>(piece);
    }
}

// A note sent at the block that holds its frame: at most 63 frames early, never late.
void expectNear(int64_t sent, double expected) {
    EXPECT_LE(sent, expected);
    EXPECT_GT(sent, expected - 64);
}

// Division 96: a note on each beat, the tempo halving at beat 3, the end at beat 4.
const std::string kBeats =
    midiHeader(0, 1, 96) +
    track(event(0, {0xC0, 3}) + event(0, {0x90, 60, 100}) + event(96, {0x90, 62, 100}) + event(96, {0x90, 64, 100}) +
          tempo(96, 1000000) + event(0, {0x90, 65, 100}) + endOfTrack(96));

TEST(SequencerTest, NotesLandOnTheirFramesAcrossPassesFromAStartPoint) {
    RecordingSynth synth;
    sound::Sequencer sequencer(synth);
    sequencer.start(sound::planPlay(song(kBeats), 1536, kRate));  // from beat 2
    const double pass = 22050 + 44100;                            // beat 2 to 3 at 120, beat 3 to 4 at 60
    renderFrames(sequencer, static_cast<int64_t>(3 * pass) - 64);
    const std::vector<int64_t> notes = synth.noteOns();
    ASSERT_EQ(notes.size(), 6u);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        expectNear(notes[2 * k], k * pass);
        expectNear(notes[2 * k + 1], k * pass + 22050);
    }
}

TEST(SequencerTest, EachPassStartsWithTheStateInForceAtTheStartPoint) {
    const std::string bytes =
        midiHeader(0, 1, 96) + track(event(0, {0xC1, 5}) + event(0, {0xB1, 7, 50}) + event(48, {0xE1, 0, 0x50}) +
                                     event(48, {0x91, 60, 100}) + event(50, {0xB1, 7, 80}) + endOfTrack(46));
    RecordingSynth synth;
    sound::Sequencer sequencer(synth);
    sequencer.start(sound::planPlay(song(bytes), 768, kRate));  // tick 96
    synth.messages.clear();
    renderFrames(sequencer, 2 * 22050);  // two passes of one beat

    using M = RecordingSynth::Message;
    const std::vector<std::vector<uint8_t>> passStart = {
        {0xB1, 121, 0},  {0xB1, 7, 100}, {0xE1, 0, 0x40}, {0xD1, 0, 0},  // reset
        {0xC1, 5, 0},    {0xB1, 7, 50},  {0xE1, 0, 0x50},                // in force at tick 96
        {0x91, 60, 100}, {0xB1, 7, 80},                                  // the pass
        {0xB1, 64, 0},   {0xB1, 123, 0},                                 // notes released at its end
    };
    // The block that ends the second pass also starts the third.
    ASSERT_GE(synth.messages.size(), 2 * passStart.size());
    for (size_t i = 0; i < 2 * passStart.size(); ++i) {
        SCOPED_TRACE(i);
        const M& m = synth.messages[i];
        const std::vector<uint8_t>& expected = passStart[i % passStart.size()];
        EXPECT_EQ((std::vector<uint8_t>{m.status, m.data1, m.data2}), expected);
    }
}

TEST(SequencerTest, AThousandRepeatsThenTheEndWithoutDrift) {
    // A pass of 0.499999 s is 22049.9559 frames: rounding each pass would drift 44 frames.
    const std::string bytes = midiHeader(0, 1, 96) + track(tempo(0, 499999) + event(0, {0x90, 60, 100}) +
                                                           event(48, {0x80, 60, 0}) + endOfTrack(48));
    RecordingSynth synth;
    sound::Sequencer sequencer(synth);
    sequencer.start(sound::planPlay(song(bytes), 0, kRate));
    renderFrames(sequencer, 1002 * 22050);
    const std::vector<int64_t> notes = synth.noteOns();
    ASSERT_EQ(notes.size(), 1001u);
    expectNear(notes[1000], 1000 * 22049.9559);
    EXPECT_FALSE(sequencer.sounding());
}

TEST(SequencerTest, StoppingSilencesEveryChannelAndRendersNothing) {
    RecordingSynth synth;
    sound::Sequencer sequencer(synth);
    sequencer.start(sound::planPlay(song(kBeats), 0, kRate));
    renderFrames(sequencer, 1000);
    EXPECT_TRUE(sequencer.sounding());
    synth.messages.clear();
    sequencer.stop();
    EXPECT_FALSE(sequencer.sounding());
    ASSERT_EQ(synth.messages.size(), 16u);
    for (const auto& m : synth.messages) EXPECT_EQ(m.data1, 120) << "all sound off";
}

TEST(SequencerTest, StartPointsInsideTheSongAreComparedExactly) {
    // Length 97 ticks at division 96: music time 776.0 is the end, 775 the last point inside.
    const auto songOf97 = song(midiHeader(0, 1, 96) + track(endOfTrack(97)));
    EXPECT_TRUE(sound::insideSong(*songOf97, 0));
    EXPECT_TRUE(sound::insideSong(*songOf97, 775));
    EXPECT_FALSE(sound::insideSong(*songOf97, 776));
    EXPECT_FALSE(sound::insideSong(*songOf97, -1));
    EXPECT_EQ(sound::planPlay(song(midiHeader(0, 1, 96) + track(endOfTrack(0))), 0, kRate), nullptr)
        << "a song of length 0 plays nothing";
}

}  // namespace
