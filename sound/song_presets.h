#pragma once
// The instruments a song plays: every program it changes to (with the bank selected at the time)
// and the default program of each channel it uses, so that they can be read from the SoundFont
// when the song loads.

#include <cstdint>
#include <vector>

#include "sound/midi_song.h"

namespace sound {

struct PresetUse {
    uint8_t channel = 0;
    uint8_t bank = 0;
    uint8_t program = 0;
    bool operator==(const PresetUse&) const = default;
};

std::vector<PresetUse> presetsUsed(const MidiSong& song);

}  // namespace sound
