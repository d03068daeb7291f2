#pragma once
// A standard MIDI file as the sequencer plays it: its events merged from all tracks in order of
// time (at equal times, tracks in file order), its tempo map, and its length, the latest end of
// track. Times are in the file's ticks.

#include <cstdint>
#include <vector>

namespace sound {

struct MidiEvent {
    uint32_t tick = 0;
    uint8_t status = 0;  // 0x80 … 0xEF: a channel message; 0xF0: a system-exclusive message
    uint8_t data1 = 0, data2 = 0;
    uint32_t sysexStart = 0, sysexSize = 0;  // the message's bytes in MidiSong::sysex, without F0 and F7

    bool systemExclusive() const { return status == 0xF0; }
    uint8_t channel() const { return status & 0x0F; }
    uint8_t kind() const { return status & 0xF0; }
};

struct TempoChange {
    uint32_t tick = 0;
    uint32_t microsPerQuarter = 0;
};

struct MidiSong {
    static constexpr uint32_t kDefaultTempo = 500000;  // 120 beats a minute, before the first change

    uint16_t division = 0;  // ticks per quarter note
    uint32_t length = 0;    // in ticks
    std::vector<MidiEvent> events;
    std::vector<TempoChange> tempos;
    std::vector<uint8_t> sysex;
};

}  // namespace sound
