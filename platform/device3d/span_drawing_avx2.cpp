// The span functions eight pixels a step. This file alone is compiled for AVX2 (its CMake source
// options); the kernel calls no inline function outside its templates, so no out-of-line copy
// compiled here can stand in for another file's.

#include "platform/device3d/span_function_tables.h"
#include "platform/device3d/span_kernel.h"
#include "platform/device3d/span_lanes_avx2.h"

namespace platform {

SpanFunction avx2SpanFunction(TextureMode texture, bool depthTest, BlendMode blend, bool alphaTest) {
    return span_kernel::spanFunction<Avx2Lanes>(texture, depthTest, blend, alphaTest);
}

}  // namespace platform
