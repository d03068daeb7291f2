#pragma once
// Between the 640 × 480 game screen and the 3D world of the current camera: a world point projected
// onto the screen, and a screen point at a depth along the view turned back into a world point. Both
// rebuild the camera's view from its position and target (up +Y) and use the engine's one
// projection; the screen is 640 × 480 with y downward whatever the window's size.

#include <cstdint>
#include <optional>

#include "engine/conversion_results.h"
#include "render3d/math/vectors.h"

namespace render3d {

using ScreenPoint = engine::ConversionResults::ScreenPoint;

// The screen point of `point`, or nothing when its projection falls outside the view. Only the
// projected x and y are tested, so a point behind the camera whose projection falls inside counts
// as on screen. With the camera on its target there is no look-at: `frameView`, the view the frame
// draws with, stands in.
std::optional<ScreenPoint> convert3Dto2D(const D3DVECTOR& point, const D3DVECTOR& camera, const D3DVECTOR& target,
                                         const D3DMATRIX& frameView);

// The world point seen at screen point (sx, sy) on the plane `depth` in front of the camera, along
// its viewing direction.
D3DVECTOR convert2Dto3D(std::int32_t sx, std::int32_t sy, float depth, const D3DVECTOR& camera,
                        const D3DVECTOR& target);

}  // namespace render3d
