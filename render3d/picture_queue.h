#pragma once
// This frame's screen pictures, in the order scripts queued them (drawTextureFirst, drawTextureLast):
// at most 100 a frame, later ones dropped. The frame draws the first ones before its 3D objects and
// the last ones after everything 3D, then empties the queue.

#include <array>
#include <cstdint>

#include "platform/device3d/device3d.h"
#include "render3d/picture_entry.h"
#include "render3d/texture_table.h"

namespace render3d {

class TextureSlots;

class PictureQueue {
public:
    static constexpr int kCapacity = 100;

    // Script functions drawTextureFirst / drawTextureLast: queue a picture of the texture in slot
    // (width × height pixels with its pivot at (x, y), turned by angle degrees, showing the texel
    // rectangle srcLeft … srcBottom, tinted by r, g, b, a in 0 … 1). Nothing is validated; a full queue
    // drops the call.
    void drawTextureFirst(std::int32_t slot, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                          std::int32_t angle, std::int32_t srcLeft, std::int32_t srcTop, std::int32_t srcRight,
                          std::int32_t srcBottom, float r, float g, float b, float a, float pivotX, float pivotY);
    void drawTextureLast(std::int32_t slot, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                         std::int32_t angle, std::int32_t srcLeft, std::int32_t srcTop, std::int32_t srcRight,
                         std::int32_t srcBottom, float r, float g, float b, float a, float pivotX, float pivotY);

    // Draws, in queue order, the pictures whose last flag is last (0 or 1), each with the texture
    // its slot holds now.
    void drawPictures(std::int32_t last, const TextureSlots& slots, TextureTable& textures,
                      platform::Device3D& device) const;

    void clear() { pictureCount_ = 0; }
    int pictureCount() const { return pictureCount_; }
    const PICTURE_ENTRY& entry(int i) const { return pictureQueue_[i]; }

private:
    void append(const PICTURE_ENTRY& entry);

    std::array<PICTURE_ENTRY, kCapacity> pictureQueue_;
    int pictureCount_ = 0;
};

// The ARGB colour of a script tint: each component × 255, truncated toward zero and kept within
// 0 … 255.
std::uint32_t pictureColour(float r, float g, float b, float a);

}  // namespace render3d
