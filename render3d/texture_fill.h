#pragma once
// Filling a texture from loaded images: the colour of each texel from one image, its alpha from a
// channel of an optional companion image ("tree.bmp" gets its alpha from "tree_a.bmp").

#include <string>
#include <string_view>

#include "display/gx_bmp.h"
#include "platform/device3d/texture_surface.h"
#include "render3d/texel_packing.h"

namespace render3d {

// The companion's name: name without its last four characters (taken as the extension), "_a", then
// those four characters. Empty, meaning no companion, for names shorter than four characters.
std::string alphaCompanionName(std::string_view name);

// Writes every texel of surface, whose size is the image's: texel (x, y), y = 0 the top row, takes
// the colour of image pixel (x, y) and the alpha of companion pixel (x, y): the red of its colour-table
// entry for an 8-bit companion, the first (blue) byte for a 24-bit one. Without a companion, and
// where a smaller companion has no pixel, alpha is 255. The surface is locked and unlocked here.
void fillTexture(platform::TextureSurface& surface, const TexelPacking& packing, const display::GX_BMP& image,
                 const display::GX_BMP* companion);

}  // namespace render3d
