#pragma once
// What the shell needs of MIDI music: started after wave sound, moved on once per logic tick
// (fades), stopped when the game ends.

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
};

}  // namespace engine
