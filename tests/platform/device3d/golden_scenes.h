#pragma once
// The scenes of the rasterizer's golden images, one per rule: the golden tests compare them with
// golden/NAME.png, and the instruction-set test draws each with every span build.

#include <ostream>
#include <span>
#include <string>

#include "platform/device3d/device3d.h"

namespace platform {

struct GoldenScene {
    const char* name;  // golden/NAME.png
    int size;          // of the square canvas
    void (*draw)(Device3D& device);
};

std::span<const GoldenScene> goldenScenes();

// Its name and canvas size, for test reports.
void PrintTo(const GoldenScene& scene, std::ostream* out);

// The scene of that name; fails the test when there is none.
const GoldenScene& goldenScene(const std::string& name);

}  // namespace platform
