/*
 * Builds the factories for a real run: the display, wave sound, MIDI music, the input sampler and
 * the script host. Sound and music share one audio output, and one is made when none is given. The
 * display factory stores the GX_D3D it makes in a shared slot, and the script host reads that slot
 * through a getter. Until the display has been made, the getter returns null. The backend is
 * captured by reference, so it must outlive the returned factories and what they make.
 */
#include "app/runtime_subsystems.h"

#include "input/pad_reader.h"
#include "input/sampler.h"
#include "platform/audio/pulled_output.h"
#include "platform/audio/synthesizer.h"
#include "render3d/gx_d3d.h"
#include "script/script_host.h"
#include "sound/midi_music.h"
#include "sound/wave_sound.h"

namespace app {

Subsystems runtimeSubsystems(platform::Backend& backend, std::shared_ptr<platform::audio::AudioOutput> audio,
                             std::vector<std::string> soundFonts) {
    // A null output is replaced here, so sound and music are never handed a null output.
    if (!audio) audio = std::make_shared<platform::audio::PulledOutput>(backend.clock(), nullptr);
    if (soundFonts.empty()) soundFonts = platform::audio::installedSoundFonts();
    // The display this run made, kept for the script host: its objects draw through GX_D3D itself,
    // which the shell sees only as its DisplayDevice.
    auto madeDisplay = std::make_shared<render3d::GX_D3D*>(nullptr);
    // Each field is a factory that the shell calls later; nothing but the shared slot exists yet.
    return {
        [&backend, madeDisplay] {
            // The caller takes ownership of the display. The slot keeps only the raw pointer that
            // the script host's getter hands out.
            auto display = std::make_unique<render3d::GX_D3D>(backend);
            *madeDisplay = display.get();
            return display;
        },
        [audio] { return std::make_unique<sound::WaveSound>(audio); },
        [audio, &backend, soundFonts] {
            return std::make_unique<sound::MidiMusic>(audio, backend.clock(), soundFonts);
        },
        [&backend](engine::PadReader plugin, bool usePad) {
            return std::make_unique<input::Sampler>(backend.clock(), backend.keyState(),
                                                    input::choosePadReader(backend, plugin, usePad));
        },
        [madeDisplay](engine::GameShell& shell) {
            // The getter reads the slot each time it is called, so it sees the display even when
            // the display is made after the script host.
            return std::make_unique<script::ScriptHost>(shell, [madeDisplay] { return *madeDisplay; });
        },
    };
}

}  // namespace app
