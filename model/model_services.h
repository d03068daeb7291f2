#pragma once
// What model loading needs of the display: the texture table (whose textureFolder is the fourth
// folder prefix) and the runtime's message box. The owner of the objects hands these in; both must
// outlive the objects that use them.

#include <functional>
#include <string_view>

#include "render3d/texture_table.h"

namespace model {

struct ModelServices {
    // The texture table while the 3D device exists; null without one: meshes then keep their
    // texture names and request no texture.
    render3d::TextureTable* textures = nullptr;
    // The display's showError (text, caption).
    std::function<void(std::string_view text, std::string_view caption)> showError;
};

}  // namespace model
