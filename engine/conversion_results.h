#pragma once
// What the scripts' screen conversions and picking found last, kept by the shell for the getters
// that read it: the screen point of convert3Dto2D, the world point of convert2Dto3D (or the far end
// of picking's ray), and what findNearMousePos hit. All 0 until a conversion writes them.

#include <cstdint>

#include "platform/device3d/d3d_types.h"

namespace engine {

struct ConversionResults {
    struct ScreenPoint {
        std::int32_t x = 0, y = 0;
    };
    struct FindResult {
        float x = 0, y = 0, z = 0;  // from the hit point to the object's position
        float distance = 0;         // of the hit point from the camera
    };
    ScreenPoint screenPoint;
    platform::D3DVECTOR worldPoint{};
    FindResult findResult;
};

}  // namespace engine
