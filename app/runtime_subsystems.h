#pragma once
// The subsystems a run of the game gets: the real display (GX_D3D), wave sound and MIDI music on
// the run's sound output, the input sampler, and the script host as the game, whose polygon objects
// draw through the GX_D3D made here.

#include <memory>
#include <string>
#include <vector>

#include "app/subsystems.h"
#include "platform/backend.h"

namespace platform::audio {
class AudioOutput;
}

namespace app {

// `audio`: where the mix goes; null: pulled by the backend's clock into nowhere. `soundFonts`: the
// SoundFonts music tries, in order; empty: those Debian's packages install.
Subsystems runtimeSubsystems(platform::Backend& backend, std::shared_ptr<platform::audio::AudioOutput> audio = nullptr,
                             std::vector<std::string> soundFonts = {});

}  // namespace app
