/*
 * Queues screen pictures for the frame and draws them in two passes. Both script entry points pack
 * their arguments into a PICTURE_ENTRY, with the tint turned into ARGB and the pass flag set to 0
 * or 1, and append stores it while fewer than kCapacity are held. drawPictures walks the queue in
 * order, keeps the entries of one pass and hands each to drawScreenQuad with the record its slot
 * holds at draw time. A slot reloaded after queueing therefore draws its new texture.
 */
#include "render3d/picture_queue.h"

#include "render3d/screen_quad.h"
#include "render3d/texture_slots.h"

namespace render3d {

namespace {

// Components outside 0 … 1 (and NaN) are kept in their channel instead of spilling into the next one.
std::uint32_t channel(float component) {
    const float scaled = component * 255.0f;
    // The negated test also sends NaN to 0, since every comparison with NaN is false.
    if (!(scaled > 0.0f)) return 0;
    // For example 0.5 gives 127.5, truncated to 127, and 1.2 gives 306, capped at 255.
    return scaled >= 255.0f ? 255 : static_cast<std::uint32_t>(scaled);
}

}  // namespace

std::uint32_t pictureColour(float r, float g, float b, float a) {
    // Alpha goes in the top byte, then red, green and blue, so (1, 0, 0, 0.5) gives 0x7FFF0000.
    return channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

void PictureQueue::drawTextureFirst(std::int32_t slot, std::int32_t x, std::int32_t y, std::int32_t width,
                                    std::int32_t height, std::int32_t angle, std::int32_t srcLeft, std::int32_t srcTop,
                                    std::int32_t srcRight, std::int32_t srcBottom, float r, float g, float b, float a,
                                    float pivotX, float pivotY) {
    append({slot, x, y, width, height, angle, pictureColour(r, g, b, a), srcLeft, srcTop, srcRight, srcBottom, pivotX,
            pivotY, 0});
}

void PictureQueue::drawTextureLast(std::int32_t slot, std::int32_t x, std::int32_t y, std::int32_t width,
                                   std::int32_t height, std::int32_t angle, std::int32_t srcLeft, std::int32_t srcTop,
                                   std::int32_t srcRight, std::int32_t srcBottom, float r, float g, float b, float a,
                                   float pivotX, float pivotY) {
    append({slot, x, y, width, height, angle, pictureColour(r, g, b, a), srcLeft, srcTop, srcRight, srcBottom, pivotX,
            pivotY, 1});
}

void PictureQueue::drawPictures(std::int32_t last, const TextureSlots& slots, TextureTable& textures,
                                platform::Device3D& device) const {
    for (int i = 0; i < pictureCount_; ++i) {
        const PICTURE_ENTRY& picture = pictureQueue_[i];
        // recordOf gives -1 for an empty or out-of-range slot, and drawScreenQuad then draws the
        // picture untextured.
        if (picture.last == last) drawScreenQuad(device, textures, slots.recordOf(picture.slot), picture);
    }
}

void PictureQueue::append(const PICTURE_ENTRY& entry) {
    // Once kCapacity entries are held the call is dropped, so pictureCount_ never exceeds 100 and
    // the index stays within the array.
    if (pictureCount_ < kCapacity) pictureQueue_[pictureCount_++] = entry;
}

}  // namespace render3d
