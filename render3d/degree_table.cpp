/*
 * Builds the 360-entry degree-to-radian table at compile time and returns a reference to that one
 * constant.
 */
#include "render3d/degree_table.h"

namespace render3d {

namespace {

constexpr DegreeTable makeDegreeTable() {
    DegreeTable table{};
    for (int i = 0; i < 360; ++i) table[i] = static_cast<float>(i) * 3.1415927f / 180.0f;
    return table;
}

constexpr DegreeTable kDegreeTable = makeDegreeTable();

}  // namespace

const DegreeTable& degreeTable() {
    return kDegreeTable;
}

}  // namespace render3d
