#include "platform/device3d/triangle_rasterizer.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/device3d/coarse_depth.h"

namespace platform {

namespace {

constexpr int kSubpixelBits = 4;
constexpr int64_t kSubpixels = 1 << kSubpixelBits;
// Snapped coordinates stay within ±2^20 pixels, so every product below fits in 64 bits.
constexpr float kCoordinateLimit = 1048576.0f;

struct SnappedPoint {
    int64_t x, y;  // 1/16 pixel
};

// x and y together: clamped to ±2^20 pixels (NaN to the low end), then rounded to the nearest 1/16
// pixel, halves up (floor of value + 1/2).
SnappedPoint snap(const RasterVertex& v) {
    const __m128 limit = _mm_set1_ps(kCoordinateLimit);
    const __m128 clamped = _mm_min_ps(_mm_max_ps(_mm_set_ps(0, 0, v.y, v.x), _mm_set1_ps(-kCoordinateLimit)), limit);
    const __m128 scaled =
        _mm_add_ps(_mm_mul_ps(clamped, _mm_set1_ps(static_cast<float>(kSubpixels))), _mm_set1_ps(0.5f));
    const __m128i truncated = _mm_cvttps_epi32(scaled);
    const __m128i floored =
        _mm_add_epi32(truncated, _mm_castps_si128(_mm_cmplt_ps(scaled, _mm_cvtepi32_ps(truncated))));
    return {_mm_cvtsi128_si32(floored), _mm_cvtsi128_si32(_mm_srli_si128(floored, 4))};
}

// floor (n / d) for d > 0. A 64-bit integer division costs several times a double one, so the
// quotient comes from doubles (off by at most one at these magnitudes) and is then made exact.
int64_t floorDivide(int64_t n, int64_t d) {
    int64_t q = static_cast<int64_t>(static_cast<double>(n) / static_cast<double>(d));
    while (q * d > n) --q;
    while ((q + 1) * d <= n) ++q;
    return q;
}

// The first whole pixel coordinate at or after a subpixel coordinate.
int64_t ceilToPixel(int64_t subpixels) {
    return -((-subpixels) >> kSubpixelBits);
}

// The first pixel column at or right of an edge, row by row, in exact integer steps. The edge runs
// from its upper end (xa, ya) down to (xb, yb); at the centre of row Y it lies at
// x = n / d pixels with n = xa·dy + (16·Y − ya)·dx and d = 16·dy. The walker keeps that ceiling
// and its excess column·d − n (0 ≤ excess < d), so each row costs a few additions and no branch.
class EdgeWalker {
public:
    EdgeWalker(SnappedPoint top, SnappedPoint bottom, int firstRow) {
        const int64_t dx = bottom.x - top.x, dy = bottom.y - top.y;
        denominator_ = kSubpixels * dy;
        const int64_t numerator = top.x * dy + (kSubpixels * firstRow - top.y) * dx;
        const int64_t quotient = floorDivide(numerator, denominator_);
        const int64_t remainder = numerator - quotient * denominator_;
        column_ = quotient + (remainder > 0 ? 1 : 0);
        excess_ = remainder > 0 ? denominator_ - remainder : 0;
        // n grows by 16·dx a row: columnStep_ whole columns and excessStep_ (0 ≤ excessStep_ < d) over.
        const int64_t step = kSubpixels * dx;
        columnStep_ = floorDivide(step, denominator_);
        excessStep_ = step - columnStep_ * denominator_;
    }

    // ceil of the edge's x on the current row.
    int64_t column() const { return column_; }

    void nextRow() {
        column_ += columnStep_;
        excess_ -= excessStep_;
        const int64_t borrow = excess_ >> 63;  // −1 when the excess went below 0: one column more
        column_ -= borrow;
        excess_ += denominator_ & borrow;
    }

private:
    int64_t denominator_, column_, excess_, columnStep_, excessStep_;
};

// Signed double area; positive when the triangle runs clockwise on the screen (y grows downward).
int64_t screenArea(SnappedPoint a, SnappedPoint b, SnappedPoint c) {
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

bool culled(CullMode cull, int64_t area) {
    if (area == 0) return true;
    if (cull == CullMode::Clockwise) return area > 0;
    if (cull == CullMode::CounterClockwise) return area < 0;
    return false;
}

// The planes of four attributes at once, lane for lane the arithmetic of one: x1, y1, x2, y2 are
// the second and third vertex relative to the first, a0 … a2 the attributes at the three vertices.
void planesOf(__m128 a0, __m128 a1, __m128 a2, float x1, float y1, float x2, float y2, float inverseArea,
              AttributePlanes& planes) {
    const __m128 d1 = _mm_sub_ps(a1, a0), d2 = _mm_sub_ps(a2, a0), scale = _mm_set1_ps(inverseArea);
    _mm_storeu_ps(planes.atOrigin, a0);
    _mm_storeu_ps(planes.perX,
                  _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(d1, _mm_set1_ps(y2)), _mm_mul_ps(d2, _mm_set1_ps(y1))), scale));
    _mm_storeu_ps(planes.perY,
                  _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(d2, _mm_set1_ps(x1)), _mm_mul_ps(d1, _mm_set1_ps(x2))), scale));
}

__m128 surfaceOf(const RasterVertex& v) {
    return _mm_set_ps(v.vOverW, v.uOverW, v.rhw, v.z);
}

__m128 colorOf(const RasterVertex& v) {
    return _mm_set_ps(v.alpha, v.red, v.green, v.blue);
}

TriangleGradients gradientsOf(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, SnappedPoint pa,
                              SnappedPoint pb, SnappedPoint pc, int64_t area) {
    const float scale = 1.0f / kSubpixels;
    const float x1 = static_cast<float>(pb.x - pa.x) * scale, y1 = static_cast<float>(pb.y - pa.y) * scale;
    const float x2 = static_cast<float>(pc.x - pa.x) * scale, y2 = static_cast<float>(pc.y - pa.y) * scale;
    const float inverseArea = static_cast<float>(kSubpixels * kSubpixels) / static_cast<float>(area);
    TriangleGradients g;
    g.originX = static_cast<float>(pa.x) * scale;
    g.originY = static_cast<float>(pa.y) * scale;
    planesOf(surfaceOf(a), surfaceOf(b), surfaceOf(c), x1, y1, x2, y2, inverseArea, g.surface);
    planesOf(colorOf(a), colorOf(b), colorOf(c), x1, y1, x2, y2, inverseArea, g.color);
    return g;
}

// A depth that no pixel of the triangle lies nearer than as the span functions compute it, for the
// pixels columnBegin ≤ x < columnEnd, rowBegin ≤ y < rowEnd at most. Inside the triangle the exact
// depth plane lies between the vertices' depths; the span functions evaluate the plane's float
// slopes (gradientsOf) at a span's start and add them group by group, which differs from it by
// rounding. The margin is twice a bound of that (unit roundoff u): u × the largest magnitude met for
// every product and addition along the widest span, and 8u relative error in each term of the
// slopes (the depth differences, their products, the area's inverse) times the farthest reach from
// the origin. NaN when a depth is NaN.
float nearestDepthDrawn(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, SnappedPoint pa,
                        SnappedPoint pb, SnappedPoint pc, int64_t area, int64_t columnBegin, int64_t columnEnd,
                        int64_t rowBegin, int64_t rowEnd) {
    constexpr float kUnitRoundoff = 0x1p-24f;
    const float scale = 1.0f / kSubpixels;
    const float x1 = std::fabs(static_cast<float>(pb.x - pa.x) * scale);
    const float y1 = std::fabs(static_cast<float>(pb.y - pa.y) * scale);
    const float x2 = std::fabs(static_cast<float>(pc.x - pa.x) * scale);
    const float y2 = std::fabs(static_cast<float>(pc.y - pa.y) * scale);
    const float inverseArea = std::fabs(static_cast<float>(kSubpixels * kSubpixels) / static_cast<float>(area));
    const float d1 = std::fabs(b.z - a.z), d2 = std::fabs(c.z - a.z);
    // Bounds of the slopes (d1·y2 − d2·y1) / area and (d2·x1 − d1·x2) / area.
    const float slopeX = inverseArea * (d1 * y2 + d2 * y1), slopeY = inverseArea * (d2 * x1 + d1 * x2);
    const float originX = static_cast<float>(pa.x) * scale, originY = static_cast<float>(pa.y) * scale;
    const float reachX = std::max(std::fabs(static_cast<float>(columnBegin) - originX),
                                  std::fabs(static_cast<float>(columnEnd) - originX));
    const float reachY =
        std::max(std::fabs(static_cast<float>(rowBegin) - originY), std::fabs(static_cast<float>(rowEnd) - originY));
    const float magnitude = std::fabs(a.z) + d1 + d2 + slopeX * (reachX + 8.0f) + slopeY * reachY;
    const float operations = static_cast<float>(columnEnd - columnBegin) / 4.0f + 8.0f;
    const float slopeError = 8.0f * (slopeX * reachX + slopeY * reachY);
    const float margin = 2.0f * kUnitRoundoff * (operations * magnitude + slopeError);
    return std::min({a.z, b.z, c.z}) - margin;
}

}  // namespace

void rasterizeTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                       const DrawContext& context) {
    const SnappedPoint pa = snap(a), pb = snap(b), pc = snap(c);
    const int64_t area = screenArea(pa, pb, pc);
    if (culled(context.cull, area)) return;

    // Sort by y: top, middle, bottom.
    SnappedPoint top = pa, middle = pb, bottom = pc;
    if (middle.y < top.y) std::swap(middle, top);
    if (bottom.y < top.y) std::swap(bottom, top);
    if (bottom.y < middle.y) std::swap(bottom, middle);

    // Rows whose centre lies in [top, bottom): a centre on a top edge is in, on a bottom edge out.
    const int64_t firstRow = std::max<int64_t>(ceilToPixel(top.y), context.clipTop);
    const int64_t middleRow = ceilToPixel(middle.y);
    const int64_t endRow = std::min<int64_t>(ceilToPixel(bottom.y), context.clipBottom);
    if (firstRow >= endRow) return;
    if (context.coarseDepth != nullptr) {
        // Drawn pixels lie in ceil (leftmost x) ≤ x < ceil (rightmost x).
        const int64_t columnBegin = std::max(ceilToPixel(std::min({pa.x, pb.x, pc.x})), int64_t{context.clipLeft});
        const int64_t columnEnd = std::min(ceilToPixel(std::max({pa.x, pb.x, pc.x})), int64_t{context.clipRight});
        if (columnBegin >= columnEnd) return;
        const float nearest = nearestDepthDrawn(a, b, c, pa, pb, pc, area, columnBegin, columnEnd, firstRow, endRow);
        const int left = static_cast<int>(columnBegin), right = static_cast<int>(columnEnd);
        const int rowBegin = static_cast<int>(firstRow), rowEnd = static_cast<int>(endRow);
        if (context.coarseDepth->hides(nearest, left, rowBegin, right, rowEnd)) return;
        context.coarseDepth->written(left, rowBegin, right, rowEnd);
    }
    const TriangleGradients gradients = gradientsOf(a, b, c, pa, pb, pc, area);

    // The long edge is on the right when the middle vertex lies left of it.
    const bool longEdgeOnRight = screenArea(top, middle, bottom) < 0;
    EdgeWalker longEdge(top, bottom, static_cast<int>(firstRow));

    Span spans[kSpanBatch];
    int spanCount = 0;
    const int64_t clipLeft = context.clipLeft, clipRight = context.clipRight;
    auto drawRows = [&](EdgeWalker& left, EdgeWalker& right, int64_t rowBegin, int64_t rowEnd) {
        for (int64_t y = rowBegin; y < rowEnd; ++y) {
            const int64_t begin = std::max(left.column(), clipLeft);
            const int64_t end = std::min(right.column(), clipRight);
            if (begin < end) {
                spans[spanCount++] = {static_cast<int>(y), static_cast<int>(begin), static_cast<int>(end)};
                if (spanCount == kSpanBatch) {
                    context.drawSpans(context, gradients, spans, spanCount);
                    spanCount = 0;
                }
            }
            left.nextRow();
            right.nextRow();
        }
    };
    auto drawHalf = [&](EdgeWalker& shortEdge, int64_t rowBegin, int64_t rowEnd) {
        if (longEdgeOnRight) {
            drawRows(shortEdge, longEdge, rowBegin, rowEnd);
        } else {
            drawRows(longEdge, shortEdge, rowBegin, rowEnd);
        }
    };

    const int64_t upperEnd = std::min(middleRow, endRow);
    if (firstRow < upperEnd) {
        EdgeWalker upperEdge(top, middle, static_cast<int>(firstRow));
        drawHalf(upperEdge, firstRow, upperEnd);
    }
    const int64_t lowerBegin = std::max(middleRow, firstRow);
    if (lowerBegin < endRow) {
        EdgeWalker lowerEdge(middle, bottom, static_cast<int>(lowerBegin));
        drawHalf(lowerEdge, lowerBegin, endRow);
    }
    if (spanCount > 0) context.drawSpans(context, gradients, spans, spanCount);
}

}  // namespace platform
