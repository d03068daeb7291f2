// The span functions four pixels a step, for every x86-64 processor.

#include "platform/device3d/span_function_tables.h"
#include "platform/device3d/span_kernel.h"
#include "platform/device3d/span_lanes_sse2.h"

namespace platform {

SpanFunction sse2SpanFunction(TextureMode texture, bool depthTest, BlendMode blend, bool alphaTest) {
    return span_kernel::spanFunction<Sse2Lanes>(texture, depthTest, blend, alphaTest);
}

}  // namespace platform
