#pragma once
// What the shell and the scripts need of MIDI music: started after wave sound, moved on once per
// logic tick (fades), stopped when the game ends; the scripts load one piece at a time and play it
// in a loop from a start point, stop it, or fade it out. Without a working synthesizer loadMidi
// gives false and the rest do nothing.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/sound_device.h"

namespace engine {

class MusicDevice {
public:
    virtual ~MusicDevice() = default;
    // Starts the synthesizer; false with a message for the player when music cannot play.
    virtual bool initialise(SoundDevice& sound, std::string_view midiFolder, std::string& errorText) = 0;
    virtual void tick() = 0;
    virtual bool playing() const = 0;
    virtual void stop() = 0;

    // Loads the piece and remembers its name for playMidi; false when it cannot be played.
    virtual bool loadMidi(std::string_view fileName) = 0;
    virtual void unloadMidi() = 0;
    // Plays the remembered piece in a loop from `startPoint` (music time) to its end.
    virtual void playMidi(int32_t startPoint) = 0;
    virtual void stopMidi() = 0;
    // Fades out over `durationMs`, then stops; ignored while a fade runs.
    virtual void setMidiValume(int32_t durationMs) = 0;
};

}  // namespace engine
