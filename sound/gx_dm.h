#pragma once
// GX_DM: MIDI music. One loaded song at a time, played by our sequencer on the FluidSynth
// synthesizer inside the run's mix: from a start point, looping from there to the end 1000 times,
// at a master volume in hundredths of a decibel, faded out over the logic ticks on request.
//
// Every operation does nothing until initialisation has succeeded. Load failures leave their text
// in `errorText` and on standard error.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/audio/synthesizer.h"
#include "sound/midi_song.h"
#include "sound/sequencer.h"

namespace sound {

class GX_DM {
public:
    static constexpr int32_t kPlaying = 0;
    static constexpr int32_t kFading = 1;
    static constexpr int32_t kStopped = 2;

    // `soundFonts`: the SoundFonts to try, in order.
    GX_DM(platform::audio::AudioOutput& output, std::vector<std::string> soundFonts);
    ~GX_DM();
    GX_DM(const GX_DM&) = delete;
    GX_DM& operator=(const GX_DM&) = delete;

    // Starts the synthesizer with the first SoundFont that loads; `folder` is where songs are.
    bool initialize(std::string_view folder);
    // Loads the song `name` (in the music folder), its instruments ready to sound.
    bool load(std::string_view name);
    void unload();
    // Plays `rememberedName` (loading it when another song is loaded) from `startPoint` (music
    // time; one outside the song keeps the previous start), looping, at volume 100.
    bool play(int32_t startPoint, std::string_view rememberedName);
    void stop();
    // Starts a fade-out of `durationMs` at `nowMs`; ignored while one runs.
    void setMidiValume(uint32_t durationMs, uint32_t nowMs);
    // Sets the master volume, in hundredths of a decibel.
    void setVolume(int32_t volume);
    // Once per logic tick: moves a fade along, and stops the music at its end.
    void tick(uint32_t nowMs);

    bool failed = true;
    bool ready = false;
    std::string errorText;
    std::string loadedName;
    std::string musicFolder;  // "%smidi" with the program folder
    float fadePosition = 0;
    uint32_t fadeStart = 0;
    uint32_t fadeDuration = 0;
    int32_t playState = kStopped;
    int32_t volume = 0;

private:
    bool usable() const { return !failed && ready; }
    bool loadFailed(std::string_view name, const char* code);
    // Swaps the sequencer's plan under the output's lock; the old plan is freed after it.
    void startSequencer(std::shared_ptr<const PlayPlan> plan);

    platform::audio::AudioOutput& output_;
    std::vector<std::string> soundFonts_;
    std::unique_ptr<platform::audio::Synthesizer> synth_;
    std::unique_ptr<Sequencer> sequencer_;
    std::shared_ptr<const MidiSong> song_;
    int32_t startPoint_ = 0;  // start and loop points of the last play
};

}  // namespace sound
