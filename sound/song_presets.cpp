/*
 * Collects a song's presets in one pass over its events, in first-seen order and without
 * duplicates; system-exclusive events are skipped.
 */
#include "sound/song_presets.h"

#include <algorithm>
#include <array>

namespace sound {

std::vector<PresetUse> presetsUsed(const MidiSong& song) {
    std::vector<PresetUse> presets;
    const auto add = [&presets](PresetUse preset) {
        if (std::find(presets.begin(), presets.end(), preset) == presets.end()) presets.push_back(preset);
    };
    // Each channel's bank, set by controller 0 and starting at 0, so a program change before any
    // bank select counts as bank 0.
    std::array<uint8_t, 16> bank{};
    for (const MidiEvent& event : song.events) {
        if (event.systemExclusive()) continue;
        const uint8_t channel = event.channel();
        add({channel, 0, 0});
        if (event.kind() == 0xB0 && event.data1 == 0) bank[channel] = event.data2;
        if (event.kind() == 0xC0) add({channel, bank[channel], event.data1});
    }
    return presets;
}

}  // namespace sound
