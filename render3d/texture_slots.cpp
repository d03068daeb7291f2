/*
 * Maps script slot numbers to texture table records. Each filled slot holds one reference on its
 * record, and that reference is released when the slot is emptied.
 */
#include "render3d/texture_slots.h"

namespace render3d {

TextureSlots::TextureSlots(TextureTable& textures) : textures_(textures) {
    textureSlots_.fill(-1);
}

bool TextureSlots::loadTexture(std::int32_t slot, std::string_view fileName) {
    if (!validSlot(slot)) return false;
    // The slot is released first, so reloading the same name does not count the slot twice; a file
    // already loaded only gains a reference.
    unloadTexture(slot);
    // An empty folder makes the path the bare file name.
    textures_.setTextureFolder("");
    textureSlots_[slot] = textures_.findOrLoadTexture(fileName);
    return textureSlots_[slot] >= 0;
}

void TextureSlots::unloadTexture(std::int32_t slot) {
    if (!validSlot(slot) || textureSlots_[slot] < 0) return;
    textures_.releaseTexture(textureSlots_[slot]);
    textureSlots_[slot] = -1;
}

void TextureSlots::clearTextureSlots(PictureQueue& pictures) {
    for (std::int32_t slot = 0; slot < kSlotCount; ++slot) unloadTexture(slot);
    pictures.clear();
}

std::int32_t TextureSlots::recordOf(std::int32_t slot) const {
    return validSlot(slot) ? textureSlots_[slot] : -1;
}

}  // namespace render3d
