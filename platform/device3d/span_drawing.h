#pragma once
// Drawing the horizontal runs of pixels of a triangle. Each combination of texture addressing, depth
// test, blend and alpha test has its own span function, chosen once per draw call, so the per-pixel
// loop never branches on device state. The span functions exist twice, for SSE2 (four pixels a
// step, every x86-64 processor) and for AVX2 (eight), drawing the same pixels; the widest the
// processor runs is used unless a test or a measurement picks the other.

#include <cstdint>

#include "platform/device3d/device3d.h"

namespace platform {

// Four attributes as planes over the screen, lane by lane: value (x, y) = atOrigin + perX × (x −
// originX) + perY × (y − originY), the origin being the triangle's first vertex.
struct AttributePlanes {
    float atOrigin[4] = {}, perX[4] = {}, perY[4] = {};
};

struct TriangleGradients {
    float originX = 0, originY = 0;
    AttributePlanes surface;  // depth, rhw, u / w, v / w
    AttributePlanes color;    // blue, green, red, alpha (0 … 255): the order of a pixel's bytes
};

enum class TextureMode { None, WrapPowerOfTwo, Wrap, Clamp };
enum class BlendMode { Replace, AlphaBlend, Additive, Multiply, OtherFactors };

// The pixels xBegin ≤ x < xEnd of row y.
struct Span {
    int y, xBegin, xEnd;
};

// A triangle's spans go to the span function in batches, so its set-up runs once per batch.
inline constexpr int kSpanBatch = 64;

class CoarseDepth;
struct DrawContext;
using SpanFunction = void (*)(const DrawContext& context, const TriangleGradients& gradients, const Span* spans,
                              int count);

// Everything a span needs, fixed for one draw call.
struct DrawContext {
    uint32_t* pixels = nullptr;
    int pitch = 0;
    float* depth = nullptr;
    int depthPitch = 0;
    // Pixels drawn: clipLeft ≤ x < clipRight, clipTop ≤ y < clipBottom.
    int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;

    const uint32_t* texels = nullptr;
    int textureWidth = 1, textureHeight = 1;
    int textureWidthShift = 0;  // log2 of the width for power-of-two wrapping

    int alphaReference = -1;  // drawn when alpha > alphaReference; −1 lets every pixel through
    BlendFactor sourceFactor = BlendFactor::One;
    BlendFactor destinationFactor = BlendFactor::Zero;
    CullMode cull = CullMode::CounterClockwise;
    // The Z buffer's tile maxima when the depth test is on (null when off): triangles hidden behind
    // them are not drawn.
    CoarseDepth* coarseDepth = nullptr;

    SpanFunction drawSpans = nullptr;
};

// alphaTest false when every alpha passes (alphaReference −1).
SpanFunction selectSpanFunction(TextureMode texture, bool depthTest, BlendMode blend, bool alphaTest);

enum class SpanInstructionSet { Sse2, Avx2 };

// Whether this processor runs the span functions of `set` (SSE2 always).
bool processorHas(SpanInstructionSet set);
// The set draw calls select from: at first the widest the processor runs.
SpanInstructionSet spanInstructionSet();
// Draw calls from now on select span functions of `set`; false (nothing changed) when the processor
// lacks it.
bool useSpanInstructionSet(SpanInstructionSet set);

}  // namespace platform
