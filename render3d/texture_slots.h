#pragma once
// The 100 texture slots scripts name textures by (loadTexture, unloadTexture): each holds a texture
// record index or -1. Screen pictures and boards draw with the record a slot holds. The slots last
// until the scene ends, when clearTextureSlots releases them all.

#include <array>
#include <cstdint>
#include <string_view>

#include "render3d/picture_queue.h"
#include "render3d/texture_table.h"

namespace render3d {

class TextureSlots {
public:
    static constexpr int kSlotCount = 100;

    explicit TextureSlots(TextureTable& textures);

    // Script function loadTexture (slot, fileName) → bool: releases what the slot held, then finds
    // or loads fileName (relative to the game folder, not to any texture folder) into it. False for a
    // slot outside 0 … 99 or a texture that cannot be loaded (the slot is then empty).
    bool loadTexture(std::int32_t slot, std::string_view fileName);
    // Script function unloadTexture (slot): releases the slot's texture; any other slot is ignored.
    void unloadTexture(std::int32_t slot);
    // At scene start and game end: every slot releases its texture, and the pictures queued so far
    // are dropped (they name slots that no longer hold what they did).
    void clearTextureSlots(PictureQueue& pictures);

    // The record index slot holds, -1 when it is empty or outside 0 … 99.
    std::int32_t recordOf(std::int32_t slot) const;

private:
    static bool validSlot(std::int32_t slot) { return slot >= 0 && slot < kSlotCount; }

    TextureTable& textures_;
    std::array<std::int32_t, kSlotCount> textureSlots_;
};

}  // namespace render3d
