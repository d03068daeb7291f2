#pragma once
// The camera's two matrices. Both report a status the way the platform did (0 or E_INVALIDARG) and
// leave the output matrix untouched on failure, so a caller's previous matrix stays in force.

#include <cstdint>

#include "render3d/vector_types.h"

namespace render3d {

using Status = int32_t;
inline constexpr Status kStatusOk = 0;
inline constexpr Status kStatusInvalidArg = static_cast<Status>(0x80070057u);

// View matrix looking from eye to at, left-handed: the camera looks along +Z in view space. An up
// vector parallel to the view direction falls back to +Y, then to +Z. Fails when eye equals at.
Status buildLookAtMatrix(D3DMATRIX& out, const D3DVECTOR& eye, const D3DVECTOR& at, const D3DVECTOR& up);

// Projection with fov the full vertical field of view in radians, mapping view depth near … far onto
// 0 … 1. aspect multiplies _11: the engine passes height / width. Fails when near and far are within
// 0.01 of each other or sin (fov / 2) is within 0.01 of zero.
Status buildPerspectiveMatrix(D3DMATRIX& out, float fov, float aspect, float nearZ, float farZ);

}  // namespace render3d
