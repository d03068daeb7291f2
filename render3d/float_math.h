#pragma once
// Sine, cosine and square root for the engine's single-precision math: computed by the C library in
// double precision and rounded once to float, so results match on every platform.

namespace render3d {

float floatSin(float a);
float floatCos(float a);
float floatSqrt(float a);

}  // namespace render3d
