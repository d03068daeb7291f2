#pragma once
// What a run is made of, besides the shell: the display with its 3D device, wave sound, MIDI music,
// input sampling and the game. The shell makes each when start-up asks for it (the game when the
// application object is made) and reaches it only through its interface in engine/; tests hand in
// their own.

#include <functional>
#include <memory>

#include "engine/display_device.h"
#include "engine/game.h"
#include "engine/input_sampler.h"
#include "engine/music_device.h"
#include "engine/pad_state.h"
#include "engine/sound_device.h"

namespace app {

struct Subsystems {
    std::function<std::unique_ptr<engine::DisplayDevice>()> makeDisplay;
    std::function<std::unique_ptr<engine::SoundDevice>()> makeSound;
    std::function<std::unique_ptr<engine::MusicDevice>()> makeMusic;
    // Given the pad plug-in's `GetInput` (null when none was loaded) and whether the settings ask
    // for a pad.
    std::function<std::unique_ptr<engine::InputSampler>(engine::PadReader plugin, bool usePad)> makeInput;
    engine::MakeGame makeGame;
};

}  // namespace app
