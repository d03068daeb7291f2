#pragma once
// The span functions of each instruction set, each from its own file compiled for that set.

#include "platform/device3d/span_drawing.h"

namespace platform {

SpanFunction sse2SpanFunction(TextureMode texture, bool depthTest, BlendMode blend, bool alphaTest);
// Only for a processor with AVX2.
SpanFunction avx2SpanFunction(TextureMode texture, bool depthTest, BlendMode blend, bool alphaTest);

}  // namespace platform
