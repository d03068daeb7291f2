#pragma once
// Reads a standard MIDI file: "MThd" of format 0 or 1 with ticks per quarter note (format 2 and
// SMPTE time are refused); its "MTrk" chunks (other chunks skipped); variable-length deltas of at
// most 4 bytes, running status, channel messages, system-exclusive messages (F0 and F7), tempo
// (FF 51) and end of track (FF 2F); other meta events are ignored.
//
// Damage inside a track ends that track at its last whole event: a truncated event, a length past
// the chunk, a longer delta, running status with none set, a time past 2^31 ticks. A track without
// an end-of-track event ends at its last event. A tempo of 0 is ignored. So any bytes give either
// a refusal or a song whose every part is bounded by the file.

#include <cstdint>
#include <optional>
#include <span>

#include "sound/midi_song.h"

namespace sound {

std::optional<MidiSong> readMidiFile(std::span<const uint8_t> bytes);

}  // namespace sound
