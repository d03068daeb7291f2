#pragma once
// The farthest depth of each 8 × 8 tile of the Z buffer, so that a triangle lying wholly behind
// what is already drawn is rejected before it is set up. Depth only ever falls between clears (a
// depth-tested pixel is written only when it is not farther than the depth it replaces, and
// nothing else writes depth), so a tile's recorded value stays an upper bound however the spans
// write; tiles the spans wrote are re-read when next asked, which tightens the bound. NaN depths
// are left out of the maxima: no depth passes the test against NaN, so they hide everything.

#include <cstdint>
#include <vector>

namespace platform {

class CoarseDepth {
public:
    static constexpr int kTileShift = 3;
    static constexpr int kTileSize = 1 << kTileShift;

    // Tracks the depth buffer `depth` (width × height, rows of width floats), every value z.
    void track(const float* depth, int width, int height, float z);
    // The depth buffer's pixels left ≤ x < right, top ≤ y < bottom were all set to z.
    void cleared(int left, int top, int right, int bottom, float z);
    // Depth-tested spans may have written within left ≤ x < right, top ≤ y < bottom.
    void written(int left, int top, int right, int bottom);
    // True when every depth in left ≤ x < right, top ≤ y < bottom (a non-empty rectangle inside the
    // buffer) is nearer than `nearest`, so that no depth at or beyond it passes the test there.
    // A NaN `nearest` is hidden only where every depth is NaN.
    bool hides(float nearest, int left, int top, int right, int bottom);

private:
    float farthestInTile(int column, int row) const;

    const float* depth_ = nullptr;
    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    std::vector<float> farthest_;   // per tile, row by row
    std::vector<uint8_t> written_;  // 1: farthest_ is to be re-read from the depth buffer
};

}  // namespace platform
