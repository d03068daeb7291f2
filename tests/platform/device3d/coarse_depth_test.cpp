// The device skips triangles that its per-tile farthest depths show to be hidden. That must never
// change a pixel: each case here draws something the skipping could wrongly drop, in tiles the
// earlier drawing made look full, and names the colour that must show.

#include <gtest/gtest.h>

#include <iomanip>
#include <random>

#include "canvas.h"
#include "tests/support/test_cases.h"

namespace platform {
namespace {

constexpr int kSize = 24;  // three tiles a side
constexpr D3DCOLOR kNear = 0xFF00FF00, kMiddle = 0xFF0000FF, kFar = 0xFFFF0000;

struct Probe {
    int x, y;
    uint32_t color;
};

struct CoarseDepthCase {
    const char* name;
    void (*draw)(Device3D& device);
    Probe probes[2];
};

// Its name and the colour that must show at each probe.
void PrintTo(const CoarseDepthCase& c, std::ostream* out) {
    *out << c.name << std::setfill('0');
    const char* separator = ": ";
    for (const Probe& probe : c.probes) {
        *out << separator << "0x" << std::hex << std::setw(6) << probe.color << std::dec << " at " << probe.x << ","
             << probe.y;
        separator = ", ";
    }
}

void quad(Device3D& device, D3DCOLOR color, float z, float left = 0, float top = 0, float right = kSize,
          float bottom = kSize) {
    device.drawTriangleFan(screenRectangle(left, top, right, bottom, color, z));
}

const CoarseDepthCase kCases[] = {
    {"NearAfterFar",
     [](Device3D& d) {
         quad(d, kFar, 0.8f);
         quad(d, kNear, 0.2f);
     },
     {{10, 10, 0x00FF00}, {1, 1, 0x00FF00}}},
    {"FarAfterNear",
     [](Device3D& d) {
         quad(d, kNear, 0.2f);
         quad(d, kFar, 0.8f);
     },
     {{10, 10, 0x00FF00}, {1, 1, 0x00FF00}}},
    // A small near quad inside one tile, then a far one over that tile: the far one shows around
    // it, so the tile is not wholly near.
    {"FarAroundNearSpot",
     [](Device3D& d) {
         quad(d, kNear, 0.2f, 9, 9, 12, 12);
         quad(d, kFar, 0.8f, 8, 8, 16, 16);
     },
     {{10, 10, 0x00FF00}, {14, 14, 0xFF0000}}},
    {"EqualDepthPasses",
     [](Device3D& d) {
         quad(d, kFar, 0.5f);
         quad(d, kNear, 0.5f);
     },
     {{10, 10, 0x00FF00}, {1, 1, 0x00FF00}}},
    {"ClearResets",
     [](Device3D& d) {
         quad(d, kNear, 0.2f);
         d.clearDepth(1.0f);
         quad(d, kFar, 0.8f);
     },
     {{10, 10, 0xFF0000}, {1, 1, 0xFF0000}}},
    // A viewport across tile borders: the clear resets the tiles it covers in part, too. The
    // hidden quad before it makes the tiles' maxima known again.
    {"PartialClearResetsItsPixels",
     [](Device3D& d) {
         quad(d, kNear, 0.2f);
         quad(d, kMiddle, 0.9f);
         d.setViewport({7, 7, 6, 6, 0.0f, 1.0f});
         d.clearDepth(1.0f);
         d.setViewport({0, 0, kSize, kSize, 0.0f, 1.0f});
         quad(d, kFar, 0.8f);
     },
     {{10, 10, 0xFF0000}, {1, 1, 0x00FF00}}},
    // Drawing without the depth test neither tests nor writes depth: the near quad drawn so leaves
    // the far quad's depth, which the middle quad then passes.
    {"DepthTestOff",
     [](Device3D& d) {
         quad(d, kFar, 0.8f);
         d.setDepthTest(false);
         quad(d, kNear, 0.1f);
         d.setDepthTest(true);
         quad(d, kMiddle, 0.5f);
     },
     {{10, 10, 0x0000FF}, {1, 1, 0x0000FF}}},
    {"FarWithDepthTestOff",
     [](Device3D& d) {
         quad(d, kNear, 0.2f);
         d.setDepthTest(false);
         quad(d, kFar, 0.8f);
     },
     {{10, 10, 0xFF0000}, {1, 1, 0xFF0000}}},
};

class CoarseDepthRejection : public testing::TestWithParam<CoarseDepthCase> {};

TEST_P(CoarseDepthRejection, DrawsWhatTheDepthTestPasses) {
    Canvas canvas(kSize, kSize);
    canvas.device().clearDepth(1.0f);
    GetParam().draw(canvas.device());
    for (const Probe& probe : GetParam().probes) {
        EXPECT_EQ(canvas.pixel(probe.x, probe.y), probe.color) << "at " << probe.x << ", " << probe.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CoarseDepthRejection, testing::ValuesIn(kCases), testing_support::NameField());

// Random overlapping triangles, slivers among them, each with its own depth slope, drawn twice in
// the same order: every pixel's front triangle meets its own depth again the second time, which
// the "less or equal" test passes, so nothing of the first colour may remain. Skipping a triangle
// whose depths its tiles' maxima do not wholly hide leaves first-colour pixels behind.
TEST(CoarseDepth, RedrawingTheSameTrianglesPassesEverywhere) {
    constexpr int kCanvasSize = 61, kTriangles = 400;  // edge tiles narrower than 8 pixels
    Canvas canvas(kCanvasSize, kCanvasSize);
    Device3D& device = canvas.device();
    device.setCullMode(CullMode::None);
    device.clearDepth(1.0f);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-8.0f, kCanvasSize + 8.0f), depth(0.0f, 1.0f);
    std::vector<std::array<D3DTLVERTEX, 3>> triangles(kTriangles);
    for (auto& triangle : triangles) {
        for (D3DTLVERTEX& v : triangle)
            v = screenVertex(coordinate(random), coordinate(random), 0, 0, 0, depth(random));
    }
    for (const D3DCOLOR color : {kFar, kNear}) {
        for (auto triangle : triangles) {
            for (D3DTLVERTEX& v : triangle) v.color = color;
            device.drawTriangleFan(triangle);
        }
    }
    EXPECT_EQ(canvas.countPixels(0xFF0000), 0);
    EXPECT_GT(canvas.countPixels(0x00FF00), kCanvasSize * kCanvasSize / 2);
}

}  // namespace
}  // namespace platform
