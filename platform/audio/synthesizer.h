#pragma once
// The MIDI synthesizer: FluidSynth rendered inside our mixer (never through an audio driver of its
// own), with one SoundFont. Samples load on demand: loading a SoundFont reads only its directory,
// and a song's presets are pinned (their samples read) when the song loads, so neither start-up
// nor playback waits for a large SoundFont file.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/midi_synth.h"

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace platform::audio {

class Synthesizer final : public MidiSynth {
public:
    // Starts FluidSynth rendering at `rate`; null when it cannot start.
    static std::unique_ptr<Synthesizer> create(uint32_t rate);
    ~Synthesizer() override;

    // Loads the SoundFont (only its directory of presets and samples); false when it is not one.
    bool loadSoundFont(const std::string& path);
    // Keeps the samples of the preset a program change to `program` would choose on `channel` after
    // a bank select to `bank` (the drum channel always uses the drum bank, and a missing preset falls
    // back as FluidSynth's own program change does) loaded until unpinAll.
    void pinPreset(uint8_t channel, uint8_t bank, uint8_t program);
    void unpinAll();

    void channelMessage(uint8_t status, uint8_t data1, uint8_t data2) override;
    void systemExclusive(const uint8_t* data, size_t size) override;
    uint8_t controllerDefault(uint8_t controller) const override { return controllerDefaults_[controller & 0x7F]; }
    void render(float* left, float* right, size_t frames) override;

private:
    Synthesizer(fluid_settings_t* settings, fluid_synth_t* synth);

    fluid_settings_t* settings_;
    fluid_synth_t* synth_;
    int soundFont_ = -1;
    std::vector<std::pair<int, int>> pinned_;  // bank, program
    uint8_t controllerDefaults_[128] = {};
};

// Whether the file can be read and is a SoundFont.
bool isSoundFont(const std::string& path);

// The General MIDI SoundFonts that Debian's packages install, best first.
std::vector<std::string> installedSoundFonts();

}  // namespace platform::audio
