#pragma once
// The engine's vector and matrix types are the 3D device's own (the Direct3D 7 layouts), so every
// matrix built here goes to the device unchanged.

#include "platform/device3d/d3d_types.h"

namespace render3d {

using platform::D3DMATRIX;
using platform::D3DVECTOR;

}  // namespace render3d
