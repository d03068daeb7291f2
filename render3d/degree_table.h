#pragma once
// Radians of each whole degree, entry i = i × 3.1415927 / 180 in float: the engine turns stored
// angles into whole degrees and looks them up here instead of converting each one.

#include <array>

namespace render3d {

using DegreeTable = std::array<float, 360>;

const DegreeTable& degreeTable();

}  // namespace render3d
