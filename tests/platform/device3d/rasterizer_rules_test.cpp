// Exact pixel checks of the fill rule, culling, depth, alpha test, viewport and hostile input.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "canvas.h"
#include "platform/device3d/span_drawing.h"
#include "tests/support/test_cases.h"

namespace platform {
namespace {

// Square canvas for the fill-rule tests; the grid below covers 0 … 64 with room to spare.
constexpr int kSize = 64;

// Corners of a grid that runs past every side of the canvas, each moved by up to ±0.45 of a cell
// with a fixed pseudo-random sequence, so the triangles' shared edges take every slant.
struct JitteredGrid {
    static constexpr int kCells = 9;
    // Corners run from −12 to −12 + 9 × 11 = 87; with jitter of at most 4.95 the outermost stay
    // beyond −7.05 and 82.05, still past the canvas on all sides.
    static constexpr float kFirst = -12.0f, kCell = 11.0f;
    float x[kCells + 1][kCells + 1], y[kCells + 1][kCells + 1];

    JitteredGrid() {
        // A fixed seed makes every JitteredGrid the same, so both fill-rule tests draw the same
        // shapes.
        uint32_t state = 12345;
        auto jitter = [&] {
            state = state * 1664525u + 1013904223u;
            // state >> 8 keeps 24 bits; dividing by 2^24 gives 0 … 1, so the result lies in −4.95
            // … 4.95. Neighbouring corners 11 apart thus keep their order along each axis, at
            // least 1.1 apart.
            return (static_cast<float>(state >> 8) / 16777216.0f - 0.5f) * 0.9f * kCell;
        };
        for (int j = 0; j <= kCells; ++j) {
            for (int i = 0; i <= kCells; ++i) {
                x[j][i] = kFirst + i * kCell + jitter();
                y[j][i] = kFirst + j * kCell + jitter();
            }
        }
    }

    // The two clockwise triangles of each cell, as screen corners.
    template <typename Draw>
    void forEachTriangle(Draw draw) const {
        for (int j = 0; j < kCells; ++j) {
            for (int i = 0; i < kCells; ++i) {
                // Both triangles of a cell share its diagonal from corner (i, j) to (i + 1, j +
                // 1), and each cell edge is shared with the next cell.
                draw(x[j][i], y[j][i], x[j][i + 1], y[j][i + 1], x[j + 1][i + 1], y[j + 1][i + 1]);
                draw(x[j][i], y[j][i], x[j + 1][i + 1], y[j + 1][i + 1], x[j + 1][i], y[j + 1][i]);
            }
        }
    }
};

// With the depth test off every covering triangle adds its colour; alpha 0xFF makes SourceAlpha
// add it in full.
void setAdditive(Device3D& device) {
    device.setDepthTest(false);
    device.setAlphaBlend(true);
    device.setBlendFactors(BlendFactor::SourceAlpha, BlendFactor::One);
}

// Adds 1 to each channel, so a pixel drawn once reads 0x010101, one drawn twice 0x020202, and one
// missed stays 0.
constexpr D3DCOLOR kOneStep = 0xFF010101;

TEST(FillRule, ScreenTrianglesSharingEdgesCoverEveryPixelOnce) {
    Canvas canvas(kSize, kSize);
    setAdditive(canvas.device());
    JitteredGrid().forEachTriangle([&](float x0, float y0, float x1, float y1, float x2, float y2) {
        const D3DTLVERTEX triangle[] = {screenVertex(x0, y0, kOneStep), screenVertex(x1, y1, kOneStep),
                                        screenVertex(x2, y2, kOneStep)};
        canvas.device().drawTriangleFan(triangle);
    });
    // All 4096 pixels at exactly one step means no gap and no double coverage along any shared
    // edge.
    EXPECT_EQ(canvas.countPixels(0x010101), kSize * kSize);
}

TEST(FillRule, TransformedTrianglesSharingEdgesCoverEveryPixelOnce) {
    Canvas canvas(kSize, kSize);
    setAdditive(canvas.device());
    // With identity transforms clip space is the screen: x = −1 … 1 maps onto 0 … 64.
    auto clip = [](float x, float y) { return worldVertex(x / 32.0f - 1.0f, 1.0f - y / 32.0f, 0.5f, kOneStep); };
    JitteredGrid().forEachTriangle([&](float x0, float y0, float x1, float y1, float x2, float y2) {
        const D3DLVERTEX triangle[] = {clip(x0, y0), clip(x1, y1), clip(x2, y2)};
        // Same grid as above but through the transform path, so the clipping and viewport mapping
        // must keep the same fill rule.
        canvas.device().drawTriangleList(triangle);
    });
    EXPECT_EQ(canvas.countPixels(0x010101), kSize * kSize);
}

TEST(FillRule, CentresOnLeftAndTopEdgesAreInsideOnRightAndBottomOutside) {
    Canvas canvas(16, 16);
    canvas.device().drawTriangleFan(screenRectangle(2, 2, 6, 6, 0xFFFFFFFF));
    // The rectangle from 2 to 6 fills columns and rows 2 … 5: 4 × 4 = 16 pixels, the right and
    // bottom lines at 6 left out.
    EXPECT_EQ(canvas.countPixels(0xFFFFFF), 16);
    EXPECT_EQ(canvas.pixel(2, 2), 0xFFFFFFu);
    EXPECT_EQ(canvas.pixel(5, 5), 0xFFFFFFu);
    EXPECT_EQ(canvas.pixel(6, 5), 0u);
    EXPECT_EQ(canvas.pixel(5, 6), 0u);
}

// The mode names the winding it removes: Clockwise drops clockwise triangles, CounterClockwise the
// other.
struct CullCase {
    const char* name;  // the mode's
    CullMode mode;
    bool drawsClockwise, drawsCounterClockwise;
};

void PrintTo(const CullCase& c, std::ostream* out) {
    *out << "cull mode " << c.name << ": draws clockwise " << (c.drawsClockwise ? "yes" : "no")
         << ", counter-clockwise " << (c.drawsCounterClockwise ? "yes" : "no");
}

class Culling : public testing::TestWithParam<CullCase> {};

TEST_P(Culling, DrawsOnlyTheKeptWinding) {
    Canvas canvas(16, 16);
    canvas.device().setCullMode(GetParam().mode);
    // The two triangles split the canvas along its diagonal; (2, 2) lies only in the clockwise one
    // and (13, 13) only in the counter-clockwise one.
    const D3DTLVERTEX clockwise[] = {screenVertex(0, 0, 0xFFFF0000), screenVertex(16, 0, 0xFFFF0000),
                                     screenVertex(0, 16, 0xFFFF0000)};
    const D3DTLVERTEX counterClockwise[] = {screenVertex(16, 0, 0xFF00FF00), screenVertex(0, 16, 0xFF00FF00),
                                            screenVertex(16, 16, 0xFF00FF00)};
    canvas.device().drawTriangleFan(clockwise);
    canvas.device().drawTriangleFan(counterClockwise);
    EXPECT_EQ(canvas.pixel(2, 2) == 0xFF0000, GetParam().drawsClockwise);
    EXPECT_EQ(canvas.pixel(13, 13) == 0x00FF00, GetParam().drawsCounterClockwise);
}

INSTANTIATE_TEST_SUITE_P(Modes, Culling,
                         testing::Values(CullCase{"None", CullMode::None, true, true},
                                         CullCase{"Clockwise", CullMode::Clockwise, false, true},
                                         CullCase{"CounterClockwise", CullMode::CounterClockwise, true, false}),
                         testing_support::NameField());

TEST(DepthTest, OffNeitherTestsNorWrites) {
    Canvas canvas(16, 16);
    Device3D& device = canvas.device();
    device.clearDepth(1.0f);
    device.setDepthTest(false);
    // Drawn with the test off, this near quad leaves the depth at 1.0, so the far green quad still
    // passes.
    device.drawTriangleFan(screenRectangle(0, 0, 16, 16, 0xFFFF0000, 0.1f));
    device.setDepthTest(true);
    device.drawTriangleFan(screenRectangle(0, 0, 16, 16, 0xFF00FF00, 0.9f));
    EXPECT_EQ(canvas.countPixels(0x00FF00), 256);
    // The green quad wrote its depth: a farther one stays hidden.
    device.drawTriangleFan(screenRectangle(0, 0, 16, 16, 0xFF0000FF, 0.95f));
    EXPECT_EQ(canvas.countPixels(0x00FF00), 256);
}

TEST(AlphaTest, PassesOnlyAlphaGreaterThanTheReference) {
    Canvas canvas(16, 16);
    Device3D& device = canvas.device();
    device.setAlphaTest(true);
    device.setAlphaReference(0x80);
    // Alpha equal to the reference fails and one step above passes, so the comparison is strictly
    // greater.
    device.drawTriangleFan(screenRectangle(0, 0, 8, 16, 0x80FF0000));
    device.drawTriangleFan(screenRectangle(8, 0, 16, 16, 0x81FF0000));
    EXPECT_EQ(canvas.pixel(3, 8), 0u);
    EXPECT_EQ(canvas.pixel(12, 8), 0xFF0000u);
}

TEST(TextureAddress, ClampTakesTheEdgeTexelForAnyCoordinate) {
    Canvas canvas(8, 8);
    Device3D& device = canvas.device();
    device.setTextureAddress(TextureAddress::Clamp);
    device.setTexture(makeTexture(device, 2, 1, {0xFFFF0000, 0xFF0000FF}));
    // u runs from −1e30 to 1e30 across 8 pixels, so every pixel's coordinate lies far outside 0 …
    // 1 on one side or the other.
    const D3DTLVERTEX quad[] = {screenVertex(0, 0, 0xFFFFFFFF, -1e30f, 0), screenVertex(8, 0, 0xFFFFFFFF, 1e30f, 0),
                                screenVertex(8, 8, 0xFFFFFFFF, 1e30f, 0), screenVertex(0, 8, 0xFFFFFFFF, -1e30f, 0)};
    device.drawTriangleFan(quad);
    EXPECT_EQ(canvas.pixel(0, 4), 0xFF0000u);
    EXPECT_EQ(canvas.pixel(7, 4), 0x0000FFu);
}

TEST(Viewport, LimitsDrawingAndMustLieInTheTarget) {
    Canvas canvas(32, 32);
    Device3D& device = canvas.device();
    // 20 + 16 = 36 runs past the 32-pixel width; the next call has zero width.
    EXPECT_FALSE(device.setViewport({20, 0, 16, 16, 0, 1}));
    EXPECT_FALSE(device.setViewport({0, 0, 0, 16, 0, 1}));
    ASSERT_TRUE(device.setViewport({8, 4, 16, 12, 0, 1}));
    device.drawTriangleFan(screenRectangle(-100, -100, 100, 100, 0xFFFFFFFF));
    // Geometry far past the viewport is cut to its 16 × 12 = 192 pixels, starting at column 8, row
    // 4.
    EXPECT_EQ(canvas.countPixels(0xFFFFFF), 16 * 12);
    EXPECT_EQ(canvas.pixel(8, 4), 0xFFFFFFu);
    EXPECT_EQ(canvas.pixel(7, 4), 0u);
    // Untransformed geometry maps −1 … 1 onto the viewport.
    device.setDepthTest(false);
    const D3DLVERTEX cover[] = {worldVertex(-1, 1, 0.5f, 0xFF00FF00), worldVertex(1, 1, 0.5f, 0xFF00FF00),
                                worldVertex(1, -1, 0.5f, 0xFF00FF00)};
    device.drawTriangleList(cover);
    // x −1 … 1 maps onto columns 8 … 24, so 23 is the last column inside and 24 is outside; y = 1
    // maps onto the viewport's top row, 4.
    EXPECT_EQ(canvas.pixel(23, 4), 0x00FF00u);
    EXPECT_EQ(canvas.pixel(24, 4), 0u);
}

// Non-finite and enormous values reach the device from broken meshes and scripts; they must never
// draw outside the target or crash.
TEST(HostileInput, StaysInsideTheTarget) {
    constexpr int kWidth = 16, kHeight = 16, kPitch = 20;
    constexpr uint32_t kCanary = 0xDEADBEEF;
    // A canary row above and below the target and 4 canary columns at the end of each row; the
    // target starts one row in.
    std::vector<uint32_t> buffer(static_cast<size_t>(kPitch) * (kHeight + 2), kCanary);
    for (int y = 1; y <= kHeight; ++y) std::fill_n(buffer.begin() + y * kPitch, kWidth, 0u);
    auto device = createDevice3D(DeviceType::RgbEmulation, {buffer.data() + kPitch, kWidth, kHeight, kPitch});
    ASSERT_NE(device, nullptr);
    device->setCullMode(CullMode::None);
    device->setTexture(makeTexture(*device, 3, 5, std::vector<uint32_t>(15, 0xFFFFFFFF)));
    device->setBlendFactors(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha);

    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float values[] = {nan, inf, -inf, 1e30f, -1e30f, 0.0f, 8.0f, 1e-30f};
    // Every way a span is written: replaced or blended, with and without the depth test, by each
    // instruction set this processor runs (state 8 and on: SSE2).
    const SpanInstructionSet widest = spanInstructionSet();
    // Bit 1 turns the depth test on, bit 2 blending, bit 4 clamping, and bit 8 switches to SSE2.
    for (int state = 0; state < 16; ++state) {
        ASSERT_TRUE(useSpanInstructionSet(state < 8 ? widest : SpanInstructionSet::Sse2));
        device->setDepthTest((state & 1) != 0);
        device->setAlphaBlend((state & 2) != 0);
        device->setTextureAddress((state & 4) != 0 ? TextureAddress::Clamp : TextureAddress::Wrap);
        device->clearDepth(1.0f);
        for (const float a : values) {
            for (const float b : values) {
                // a and b go into positions, depth, rhw and texture coordinates, so each value
                // reaches every stage.
                const D3DTLVERTEX fan[] = {{a, 8, 0, b, 0xFFFFFFFF, 0, a, b},
                                           {b, a, 0.5f, 1, 0xFFFFFFFF, 0, b, a},
                                           {16, 16, b, a, 0xFFFFFFFF, 0, 1e30f, -1e30f}};
                device->drawTriangleFan(fan);
                const D3DLVERTEX list[] = {{a, 0, 0.5f, 0, 0xFFFFFFFF, 0, a, b},
                                           {0, b, 0.5f, 0, 0xFFFFFFFF, 0, b, a},
                                           {b, a, 0, 0, 0xFFFFFFFF, 0, 1e30f, nan}};
                // Drawn under whatever projection the previous pair left, the default on the first
                // pass.
                device->drawTriangleList(list);
                D3DMATRIX broken;
                broken._11 = a;
                broken._22 = b;
                broken._34 = a;
                broken._44 = b;
                // Only the diagonal and the w term are set from a and b, so the transform itself
                // produces the hostile values.
                device->setTransform(TransformKind::Projection, broken);
                device->drawTriangleList(list);
            }
        }
    }
    // The instruction set is selected through a free function, so it is put back for the tests
    // that follow.
    useSpanInstructionSet(widest);
    for (size_t i = 0; i < buffer.size(); ++i) {
        const int row = static_cast<int>(i) / kPitch, column = static_cast<int>(i) % kPitch;
        // Row 0, row 17 and columns 16 … 19 of each row lie outside the target and must still hold
        // the canary.
        if (row == 0 || row > kHeight || column >= kWidth) {
            ASSERT_EQ(buffer[i], kCanary) << row << "," << column;
        }
    }
}

}  // namespace
}  // namespace platform
