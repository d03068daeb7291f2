// The SSE2 and AVX2 span functions must draw the very same pixels: every golden scene, and a wide
// perspective scene whose long spans would show any drift between four- and eight-pixel steps.

#include <gtest/gtest.h>

#include "canvas.h"
#include "golden_scenes.h"
#include "platform/device3d/span_drawing.h"

namespace platform {
namespace {

// Draws with the given span build, then goes back to the one in use before.
class WithInstructionSet {
public:
    explicit WithInstructionSet(SpanInstructionSet set) : previous_(spanInstructionSet()) {
        EXPECT_TRUE(useSpanInstructionSet(set));
    }
    ~WithInstructionSet() { useSpanInstructionSet(previous_); }

private:
    SpanInstructionSet previous_;
};

template <typename Draw>
Canvas drawWith(SpanInstructionSet set, int width, int height, Draw draw) {
    const WithInstructionSet using_(set);
    Canvas canvas(width, height, 0x00203040);
    draw(canvas.device());
    return canvas;
}

int differingPixels(const Canvas& a, const Canvas& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return count;
}

// A textured, Gouraud-shaded floor seen in perspective over the whole width, then a tilted
// blended picture over it: spans of every length up to 300 pixels. The floor's texture coordinates
// are far from 0 and change texel every pixel or two, so that a last-bit difference in how they are
// stepped picks other texels somewhere along the spans.
void drawWideScene(Device3D& device) {
    std::vector<uint32_t> texels(16 * 16);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = 0x80000000u | static_cast<uint32_t>(i * 0x010F0B07u);
    device.setTexture(makeTexture(device, 16, 16, texels));
    device.clearDepth(1.0f);
    const D3DTLVERTEX floor[] = {{-20, 4, 0.2f, 1.0f, 0xFFFF8040, 0, 3000.0f, 2000.0f},
                                 {320, 0, 0.9f, 0.1f, 0xFF40FF80, 0, 3013.3f, 2000.2f},
                                 {310, 40, 0.6f, 0.5f, 0xFF8040FF, 0, 3011.1f, 2005.7f},
                                 {-5, 38, 0.1f, 2.0f, 0xFFFFFFFF, 0, 2999.6f, 2003.3f}};
    device.drawTriangleFan(floor);
    device.setDepthTest(false);
    device.setAlphaBlend(true);
    device.setBlendFactors(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha);
    device.setAlphaTest(true);
    device.setAlphaReference(0x7F);
    device.setTextureAddress(TextureAddress::Clamp);
    const D3DTLVERTEX picture[] = {{30.5f, 2.2f, 0, 1, 0xC0FFFFFF, 0, 0, 0},
                                   {250.7f, 9.9f, 0, 1, 0xC0FF00FF, 0, 1.3f, 0},
                                   {241.1f, 37.3f, 0, 1, 0x90FFFFFF, 0, 1.3f, 1.1f},
                                   {22.9f, 30.4f, 0, 1, 0xFF00FFFF, 0, -0.2f, 1.1f}};
    device.drawTriangleFan(picture);
}

class SpanInstructionSets : public testing::Test {
protected:
    void SetUp() override {
        if (!processorHas(SpanInstructionSet::Avx2)) GTEST_SKIP() << "this processor has no AVX2";
    }
};

TEST_F(SpanInstructionSets, DrawEveryGoldenSceneAlike) {
    for (const GoldenScene& scene : goldenScenes()) {
        const Canvas sse2 = drawWith(SpanInstructionSet::Sse2, scene.size, scene.size, scene.draw);
        const Canvas avx2 = drawWith(SpanInstructionSet::Avx2, scene.size, scene.size, scene.draw);
        EXPECT_EQ(differingPixels(sse2, avx2), 0) << scene.name;
    }
}

TEST_F(SpanInstructionSets, DrawLongSpansAlike) {
    const Canvas sse2 = drawWith(SpanInstructionSet::Sse2, 300, 40, drawWideScene);
    const Canvas avx2 = drawWith(SpanInstructionSet::Avx2, 300, 40, drawWideScene);
    EXPECT_GT(sse2.countPixels(0x00203040), 0);  // the floor leaves corners of the background
    EXPECT_LT(sse2.countPixels(0x00203040), 300 * 40 / 4);
    EXPECT_EQ(differingPixels(sse2, avx2), 0);
}

}  // namespace
}  // namespace platform
