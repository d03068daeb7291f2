#pragma once
// drawScreenQuad: one screen picture as a four-vertex fan of pre-transformed, pre-lit vertices,
// turned about its pivot. Screen y grows downward, so a positive angle turns it clockwise. It draws
// with the states the frame has set for pictures: no depth test, source-alpha blending, alpha test
// greater than 0 (a texel of alpha 0 is not drawn), texture modulated by the colour, wrap addressing.

#include "platform/device3d/device3d.h"
#include "render3d/picture_entry.h"
#include "render3d/texture_table.h"

namespace render3d {

// index is the texture record to draw with; -1 (or a record without a surface) draws the picture in
// its colour alone. The entry's slot plays no part here.
void drawScreenQuad(platform::Device3D& device, TextureTable& textures, int index, const PICTURE_ENTRY& picture);

}  // namespace render3d
