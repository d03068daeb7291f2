/*
 * Holds the process-wide choice of instruction set and hands each draw call the span function for
 * its state from the SSE2 or AVX2 table. The choice starts at the widest set the processor runs;
 * relaxed atomics let a change reach later selections without locking.
 */
#include "platform/device3d/span_drawing.h"

#include <atomic>

#include "platform/device3d/span_function_tables.h"

namespace platform {

namespace {

SpanInstructionSet widestAvailable() {
    return processorHas(SpanInstructionSet::Avx2) ? SpanInstructionSet::Avx2 : SpanInstructionSet::Sse2;
}

std::atomic<SpanInstructionSet>& currentSet() {
    // Initialised once, on first use, even with concurrent callers.
    static std::atomic<SpanInstructionSet> set{widestAvailable()};
    return set;
}

}  // namespace

bool processorHas(SpanInstructionSet set) {
    if (set == SpanInstructionSet::Sse2) return true;
    return __builtin_cpu_supports("avx2") != 0;
}

SpanInstructionSet spanInstructionSet() {
    return currentSet().load(std::memory_order_relaxed);
}

bool useSpanInstructionSet(SpanInstructionSet set) {
    // Refusing here means AVX2 span functions are never selected on a processor without AVX2.
    if (!processorHas(set)) return false;
    currentSet().store(set, std::memory_order_relaxed);
    return true;
}

SpanFunction selectSpanFunction(TextureMode texture, bool depthTest, BlendMode blend, bool alphaTest) {
    if (spanInstructionSet() == SpanInstructionSet::Avx2) return avx2SpanFunction(texture, depthTest, blend, alphaTest);
    return sse2SpanFunction(texture, depthTest, blend, alphaTest);
}

}  // namespace platform
