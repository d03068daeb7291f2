#pragma once
// The object manager's tables: the 600 object handles scripts name by index, the 50 model slots
// (one loaded definition each, shared by every handle that loaded the same path), and the two draw
// lists a frame's passes draw from.

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/model_services.h"
#include "model/objects.h"

namespace model {

inline constexpr int kHandleCount = 600;
inline constexpr int kSlotCount = 50;
inline constexpr int kDrawListCapacity = 600;
// A slot's key holds a definition path of up to 256 bytes.
inline constexpr std::size_t kSlotKeySize = 257;

struct ObjectHandle {
    bool updated = false;    // `update` has run since the model was loaded: only then an obstacle
    std::int32_t slot = -1;  // the model slot, -1 for none
    float x = 0, y = 0, z = 0;
    float rx = 0, ry = 0, rz = 0;  // degrees
    bool isObst = false;
};

struct ModelSlot {
    explicit ModelSlot(const ModelServices& services) : object(services) {}

    CHARA object;
    std::array<char, kSlotKeySize> key{};  // the definition path as loaded; empty while the slot is free
    std::int32_t refCount = 0;             // loads that returned this slot and no unload has undone
};

using HandleTable = std::array<ObjectHandle, kHandleCount>;
using SlotTable = std::array<ModelSlot, kSlotCount>;

// The object of handle `index`: null for an index outside the table or a handle without a model.
CHARA* objectOfHandle(const HandleTable& handles, SlotTable& slots, std::int32_t index);

// One queued drawing of an object: 19 four-byte fields.
struct DrawEntry {
    std::int32_t handle;
    float x, y, z;
    float rx, ry, rz;  // degrees
    std::int32_t animeIndex;
    float animeFrame;
    std::int32_t isMask;  // 1: draw the outline
    float scaleX, scaleY, scaleZ;
    float colorR, colorG, colorB, colorA;
    float isSetColor;  // 1.0: draw in the override colour
    float distance;    // from the camera, filled by the pass; 0 when queued
};
static_assert(sizeof(DrawEntry) == 19 * 4);

struct DrawList {
    std::array<DrawEntry, kDrawListCapacity> entries;
    std::int32_t count = 0;

    // A full list drops the entry.
    void append(const DrawEntry& entry) {
        if (count < kDrawListCapacity) entries[count++] = entry;
    }
};

}  // namespace model
