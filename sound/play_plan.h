#pragma once
// One play of a song from a start point, worked out on the main thread before the sequencer gets
// it: the events from the start point to the end with their times in samples, the length of the
// loop, and the state to restore at the start of every pass.
//
// Start point and loop are in music time, 768 ticks a quarter note; a file tick t lies at or after
// music time m exactly when t × 768 ≥ m × division, compared in whole numbers. Times in samples
// follow the tempo map from the start point and are kept per pass, so 1000 passes add no drift.

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

#include "sound/midi_song.h"

namespace sound {

constexpr int64_t kMusicTicksPerQuarter = 768;

struct PlayPlan {
    std::shared_ptr<const MidiSong> song;
    size_t firstEvent = 0;                // the first event at or after the start point
    std::vector<double> eventSamples;     // from the start point, for events firstEvent …
    double passSamples = 0;               // start point to the end of the song
    std::vector<MidiEvent> stateEvents;   // controllers, programs, pitch bends, pressures and
                                          // system-exclusive messages before the start point, in order
    uint16_t usedChannels = 0;            // channels the song sends anything to
    uint16_t defaultProgramChannels = 0;  // used channels with no program change before the start
    std::array<std::bitset<120>, 16> touchedControllers{};  // controllers the song sets, per channel
};

// Whether `startPoint` (music time) lies inside the song: 0 … length − 1.
bool insideSong(const MidiSong& song, int32_t startPoint);

// The play of `song` from `startPoint` (inside the song) at `rate` samples a second; null for a
// song of length 0.
std::shared_ptr<const PlayPlan> planPlay(std::shared_ptr<const MidiSong> song, int32_t startPoint, uint32_t rate);

}  // namespace sound
