#pragma once
// What the shell needs of wave sound: started once the window exists, told where the game's wave
// files are.

#include <string_view>

namespace engine {

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    virtual void initialise() = 0;
    // The folder wave files are named relative to.
    virtual void setWaveFolder(std::string_view folder) = 0;
};

}  // namespace engine
