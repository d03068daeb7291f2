#include "render3d/gx_d3d.h"

namespace render3d {

void GX_D3D::setWindow(platform::Window* gameWindow, bool windowMode, std::int32_t clientWidth,
                       std::int32_t clientHeight) {
    window = gameWindow;
    GX_DD::windowed = windowMode;
    width = clientWidth;
    height = clientHeight;
}

}  // namespace render3d
