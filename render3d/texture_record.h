#pragma once
// One entry of the texture table: an image file loaded as a texture, shared by every holder that
// asks for the same file name and counted by references. The texture surface itself lives beside
// the record in the table, so a lost device can drop the surfaces while the records survive.

#include <cstdint>
#include <string>

#include "platform/video/rect.h"

namespace render3d {

struct TEXTURE_RECORD {
    static constexpr std::int32_t kFree = 0;
    static constexpr std::int32_t kLoaded = 1;

    std::int32_t state = kFree;
    std::int32_t index = -1;   // the record's own index while loaded
    std::string fileName;      // the name the texture was requested under, without the folder
    std::string folder;        // the texture folder at the time of loading
    platform::Rect imageRect;  // (0, 0, image width, image height)
    std::int32_t refCount = 0;

    bool loaded() const { return state == kLoaded; }
};

}  // namespace render3d
