/*
 * Keeps the scripts' wave handles over a GX_DS device. loadWave reuses the data slot already
 * holding the name or reads the file into a free slot, then takes a free sound buffer, whose index
 * becomes the handle. unloadWave releases that buffer and frees the slot when its last reference
 * goes.
 */
#include "sound/wave_list.h"

#include <iostream>

namespace sound {
namespace {

constexpr size_t kNameBytes = 256;

void report(const std::string& text) {
    if (!text.empty()) std::cerr << "wave: " << text << std::endl;
}

}  // namespace

void WAVE_LIST::bind(GX_DS& bound) {
    device = &bound;
    dataSlotCount = bound.slotCount;
    names.fill({});
    referenceCounts.fill(0);
}

int32_t WAVE_LIST::loadWave(std::string_view name) {
    if (!device) return -1;
    // Names are compared by their first 256 bytes, so two names that differ only after that share
    // one slot; the device still reads the full name.
    const std::string_view key = name.substr(0, kNameBytes);
    int32_t slot = -1;
    for (int32_t d = 0; d < dataSlotCount; ++d) {
        if (names[d] == key) {
            slot = d;
            break;
        }
    }
    if (slot < 0) {
        // Takes the first slot no handle refers to; with none free the load fails without touching
        // the device.
        for (int32_t d = 0; d < dataSlotCount && slot < 0; ++d) {
            if (referenceCounts[d] == 0) slot = d;
        }
        if (slot < 0) return -1;
        if (!device->readWave(slot, name)) {
            report(device->errorText);
            return -1;
        }
        names[slot] = key;
    }
    int32_t buffer = -1;
    // handles[b] is -1 for a free buffer and otherwise the data slot the buffer plays.
    for (int32_t b = 0; b < kWaveSlotCount && buffer < 0; ++b) {
        if (handles[b] == -1) buffer = b;
    }
    if (buffer < 0) return -1;
    if (!device->makeBuffer(buffer, slot)) {
        report(device->errorText);
        return -1;
    }
    handles[buffer] = slot;
    ++referenceCounts[slot];
    return buffer;
}

void WAVE_LIST::unloadWave(int32_t handle) {
    if (!validHandle(handle)) return;
    // When the device is not initialised or has failed, only the bookkeeping is undone, so handles
    // and slots still become free.
    const bool usable = device->initialised && !device->error;
    if (usable) device->releaseBuffer(handle);
    const int32_t slot = handles[handle];
    // The range and count checks keep a stale handle, already set to -1, from touching any slot.
    if (slot >= 0 && slot < dataSlotCount && referenceCounts[slot] > 0 && --referenceCounts[slot] == 0) {
        if (usable) device->freeData(slot);
        names[slot].clear();
    }
    handles[handle] = -1;
}

void WAVE_LIST::playWave(int32_t handle) {
    if (validHandle(handle)) device->play(handle);
}

void WAVE_LIST::stopWave(int32_t handle) {
    if (validHandle(handle)) device->stop(handle);
}

}  // namespace sound
