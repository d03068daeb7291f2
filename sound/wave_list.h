#pragma once
// WAVE_LIST: the scripts' wave handles. All loads of one file name share a data slot (counted by
// references); each loadWave gets a sound buffer of its own, so one file loaded twice can sound
// twice at once. A handle is the index of its sound buffer, 0 … 29. Handles and slots survive scene
// changes; only unloadWave and shutdown free them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "sound/gx_ds.h"

namespace sound {

class WAVE_LIST {
public:
    WAVE_LIST() { handles.fill(-1); }

    // Binds the list to the device and empties it (once, before the first scene).
    void bind(GX_DS& device);

    // A handle, or -1 (the reason on standard error when a file failed).
    int32_t loadWave(std::string_view name);
    void unloadWave(int32_t handle);
    void playWave(int32_t handle);
    void stopWave(int32_t handle);

    GX_DS* device = nullptr;
    int32_t dataSlotCount = 0;
    std::array<int32_t, kWaveSlotCount> referenceCounts{};
    std::array<std::string, kWaveSlotCount> names{};  // as the script gave them, at most 256 bytes
    std::array<int32_t, kWaveSlotCount> handles{};

private:
    bool validHandle(int32_t handle) const { return device && handle >= 0 && handle < kWaveSlotCount; }
};

}  // namespace sound
