#pragma once
// Matrices in the row-vector convention: p′ = (p, 1) × M, and A × B applies A first, then B.
// Products and transforms, rotations, and the camera's two matrices with the one projection the
// engine draws with.

#include <cstdint>

#include "render3d/math/scalars.h"
#include "render3d/math/vectors.h"

namespace render3d {

D3DMATRIX identityMatrix();
// Each element is accumulated in float from 0 over k = 0 … 3, as the engine computed it.
D3DMATRIX multiplyMatrix(const D3DMATRIX& a, const D3DMATRIX& b);
// The point (p, 1) × m; w′ is dropped.
D3DVECTOR transformPoint(const D3DVECTOR& p, const D3DMATRIX& m);
// The direction (p, 0) × m: the translation row does not apply.
D3DVECTOR transformDirection(const D3DVECTOR& p, const D3DMATRIX& m);

// Rotations, angles in radians. The single-axis builders turn a point from +Y towards +Z (X), from
// +Z towards +X (Y) and from +X towards +Y (Z); the axis builder turns the other way, so
// buildAxisRotation ((0, 1, 0), a) equals buildRotationY (−a). Model drawing relies on both senses.
D3DMATRIX buildRotationX(float a);
D3DMATRIX buildRotationY(float a);
D3DMATRIX buildRotationZ(float a);
// The axis is normalised here; a zero axis gives non-finite elements.
D3DMATRIX buildAxisRotation(const D3DVECTOR& axis, float a);
// The same four from the angle's sine and cosine (a whole degree's from degreeSineCosine).
D3DMATRIX buildRotationX(SineCosine a);
D3DMATRIX buildRotationY(SineCosine a);
D3DMATRIX buildRotationZ(SineCosine a);
D3DMATRIX buildAxisRotation(const D3DVECTOR& axis, SineCosine a);

// The camera's matrices report a status the way the platform did (0 or E_INVALIDARG) and leave the
// output matrix untouched on failure, so a caller's previous matrix stays in force.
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

// The one projection the engine draws with, set when the device is made and again by the
// application's start-up: a vertical field of view of 20 degrees (in radians), the aspect the
// perspective builder multiplies x by (height / width of a 4:3 picture), near and far planes.
inline constexpr float kFieldOfView = 0.3490658f;
inline constexpr float kAspect = 0.75f;
inline constexpr float kNearPlane = 1.0f;
inline constexpr float kFarPlane = 1000.0f;

}  // namespace render3d
