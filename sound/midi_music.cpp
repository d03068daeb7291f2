/*
 * Adapts GX_DM to the engine's music interface, feeding it clock time and updating the output on
 * each tick.
 */
#include "sound/midi_music.h"

namespace sound {

bool MidiMusic::initialise(engine::SoundDevice&, std::string_view midiFolder, std::string& errorText) {
    if (device_.initialize(midiFolder)) return true;
    errorText = device_.errorText;
    return false;
}

void MidiMusic::tick() {
    device_.tick(clock_.nowMs());
    output_->update();
}

bool MidiMusic::loadMidi(std::string_view fileName) {
    const bool loaded = device_.load(fileName);
    // A failed load forgets the name that playMidi would pass.
    rememberedName_ = loaded ? std::string(fileName) : std::string();
    return loaded;
}

}  // namespace sound
