#pragma once
// What the shell and the scripts need of wave sound: started once the window exists, told where the
// game's wave files are, and the scripts' sound handles. Without a working device the handles are
// never made: loadWave gives -1 and the rest do nothing.

#include <cstdint>
#include <string_view>

namespace engine {

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    virtual void initialise() = 0;
    // The folder wave files are named relative to.
    virtual void setWaveFolder(std::string_view folder) = 0;

    // A handle 0 … 29 that plays the file, or -1.
    virtual int32_t loadWave(std::string_view fileName) = 0;
    virtual void unloadWave(int32_t handle) = 0;
    // Plays once from the start (a playing sound starts again).
    virtual void playWave(int32_t handle) = 0;
    virtual void stopWave(int32_t handle) = 0;
};

}  // namespace engine
