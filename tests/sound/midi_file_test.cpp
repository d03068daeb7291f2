// The MIDI file reader: what it takes from a file, what it refuses, and how damage inside a track
// bounds the song.

#include "sound/midi_file.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/sound/midi_bytes.h"
#include "tests/support/test_cases.h"

namespace {

using namespace testing_support;

// A song as one line: its division and length, its events ("tick:status data data", system-exclusive
// messages with their bytes) and its tempo changes ("tick=tempo").
std::string describe(const std::optional<sound::MidiSong>& song) {
    // An empty optional is how the reader refuses a file; it prints as "refused", the expected
    // text of every refused case.
    if (!song) return "refused";
    std::string text = "div " + std::to_string(song->division) + " len " + std::to_string(song->length) + " |";
    char part[64];
    for (const sound::MidiEvent& event : song->events) {
        // A system-exclusive event holds no data bytes itself; its bytes are a slice of the song's
        // shared sysex buffer. The expected "0:sx 7e 7f 09" for F0 04 7E 7F 09 F7 shows that the
        // closing F7 is not kept.
        if (event.systemExclusive()) {
            std::snprintf(part, sizeof part, " %u:sx", event.tick);
            text += part;
            for (uint32_t i = 0; i < event.sysexSize; ++i) {
                std::snprintf(part, sizeof part, " %02x", song->sysex[event.sysexStart + i]);
                text += part;
            }
        } else {
            // Every channel message prints three bytes, so a two-byte program change shows a zero
            // data2, as in "96:c0 05 00".
            std::snprintf(part, sizeof part, " %u:%02x %02x %02x", event.tick, event.status, event.data1, event.data2);
            text += part;
        }
    }
    text += " |";
    // Tempo changes are listed apart from the events. A zero tempo does not appear here, as the
    // tempo_0_ignored case expects.
    for (const sound::TempoChange& change : song->tempos)
        text += " " + std::to_string(change.tick) + "=" + std::to_string(change.microsPerQuarter);
    return text;
}

struct MidiCase {
    std::string name;
    std::string bytes;
    std::string song;
};

// `count` note-offs 2^28 - 1 ticks apart: the ninth lies past 2^31 ticks.
std::string farApart(int count) {
    // Each delta is 268435455, the largest four-byte quantity. Eight of them sum to 2147483640,
    // just under 2^31, while nine would reach 2415919095, so the expected song keeps only the
    // first eight note-offs.
    std::string events;
    for (int i = 1; i <= count; ++i) events += event(0x0FFFFFFF, {0x80, static_cast<uint8_t>(i), 0});
    return events;
}

// A note-on and a note-off one quarter note apart at division 96; with endOfTrack(96) added, the
// length becomes 192.
const std::string kNote = event(0, {0x90, 60, 100}) + event(96, {0x80, 60, 0});

// Each case pairs input bytes with the describe() text expected. In the format 1 case, events at
// the same tick keep file order (c0 before 91), and the length 296 is the longer track's 96 plus
// 200. In the running-status case, the bare 62 100 reuses the earlier 0x90.
const MidiCase kCases[] = {
    {"format_0", midiHeader(0, 1, 96) + track(kNote + endOfTrack(96)), "div 96 len 192 | 0:90 3c 64 96:80 3c 00 |"},
    {"format_1_tracks_merge_in_file_order",
     midiHeader(1, 2, 96) + track(tempo(0, 250000) + event(96, {0xC0, 5}) + endOfTrack(0)) +
         track(event(96, {0x91, 64, 1}) + endOfTrack(200)),
     "div 96 len 296 | 96:c0 05 00 96:91 40 01 | 0=250000"},
    {"running_status", midiHeader(0, 1, 96) + track(event(0, {0x90, 60, 100}) + event(10, {62, 100}) + endOfTrack(0)),
     "div 96 len 10 | 0:90 3c 64 10:90 3e 64 |"},
    {"system_exclusive_without_framing",
     midiHeader(0, 1, 96) +
         track(event(0, {0xF0, 4, 0x7E, 0x7F, 0x09, 0xF7}) + event(0, {0xF7, 1, 0x43}) + endOfTrack(0)),
     "div 96 len 0 | 0:sx 7e 7f 09 0:sx 43 |"},
    {"other_metas_and_chunks_skipped",
     midiHeader(0, 1, 96) + "XFIH" + be32(3) + "abc" +
         track(event(0, {0xFF, 0x03, 2, 'h', 'i'}) + event(5, {0xB0, 7, 90}) + endOfTrack(0)),
     "div 96 len 5 | 5:b0 07 5a |"},
    {"tempo_0_ignored", midiHeader(0, 1, 96) + track(tempo(0, 0) + tempo(10, 600000) + endOfTrack(0)),
     "div 96 len 10 | | 10=600000"},
    {"no_end_of_track_ends_at_last_event", midiHeader(0, 1, 96) + track(kNote),
     "div 96 len 96 | 0:90 3c 64 96:80 3c 00 |"},
    {"truncated_event_ends_the_track", midiHeader(0, 1, 96) + track(kNote + event(5, {0x90, 60})),
     "div 96 len 96 | 0:90 3c 64 96:80 3c 00 |"},
    {"delta_over_4_bytes_ends_the_track",
     midiHeader(0, 1, 96) + track(kNote + "\x81\x81\x81\x81\x01\x90\x3c\x40" + endOfTrack(0)),
     "div 96 len 96 | 0:90 3c 64 96:80 3c 00 |"},
    {"running_status_with_none_set", midiHeader(0, 1, 96) + track(event(0, {60, 100}) + endOfTrack(0)),
     "div 96 len 0 | |"},
    {"meta_longer_than_its_chunk", midiHeader(0, 1, 96) + track(kNote + event(0, {0xFF, 0x01, 100, 'x'})),
     "div 96 len 96 | 0:90 3c 64 96:80 3c 00 |"},
    {"chunk_longer_than_the_file", midiHeader(0, 1, 96) + "MTrk" + be32(1000) + kNote,
     "div 96 len 96 | 0:90 3c 64 96:80 3c 00 |"},
    {"more_tracks_announced_than_present", midiHeader(1, 5, 96) + track(kNote + endOfTrack(0)),
     "div 96 len 96 | 0:90 3c 64 96:80 3c 00 |"},
    {"fewer_tracks_announced_than_present", midiHeader(1, 1, 96) + track(endOfTrack(1)) + track(kNote + endOfTrack(0)),
     "div 96 len 1 | |"},
    {"time_past_2_31_ends_the_track", midiHeader(0, 1, 96) + track(farApart(9)),
     "div 96 len 2147483640 | 268435455:80 01 00 536870910:80 02 00 805306365:80 03 00 1073741820:80 04 00 "
     "1342177275:80 05 00 1610612730:80 06 00 1879048185:80 07 00 2147483640:80 08 00 |"},
    {"system_common_message_ends_the_track", midiHeader(0, 1, 96) + track(kNote + event(0, {0xF2, 1, 1})),
     "div 96 len 96 | 0:90 3c 64 96:80 3c 00 |"},
    {"format_2", midiHeader(2, 1, 96) + track(kNote), "refused"},
    {"smpte_time", midiHeader(0, 1, 0xE728) + track(kNote), "refused"},
    {"division_0", midiHeader(0, 1, 0) + track(kNote), "refused"},
    {"header_too_short", "MThd" + be32(4) + be16(0) + be16(1) + be16(96), "refused"},
    {"not_a_midi_file", "RIFF....WAVEfmt ", "refused"},
    {"empty", "", "refused"},
};

// Makes gtest print a failing parameter by its name rather than as a dump of its bytes.
void PrintTo(const MidiCase& c, std::ostream* os) {
    *os << c.name;
}

class MidiFileTest : public testing::TestWithParam<MidiCase> {};

TEST_P(MidiFileTest, ReadsWhatTheFileHolds) {
    const std::string& bytes = GetParam().bytes;
    // The string's bytes are read in place through a byte view, with no copy of the file.
    const auto song = sound::readMidiFile({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    EXPECT_EQ(describe(song), GetParam().song);
}

// One test runs for each entry of kCases.
INSTANTIATE_TEST_SUITE_P(Files, MidiFileTest, testing::ValuesIn(kCases), NameField());

}  // namespace
