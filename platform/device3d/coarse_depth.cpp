#include "platform/device3d/coarse_depth.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace platform {

void CoarseDepth::track(const float* depth, int width, int height, float z) {
    depth_ = depth;
    width_ = width;
    height_ = height;
    columns_ = (width + kTileSize - 1) >> kTileShift;
    rows_ = (height + kTileSize - 1) >> kTileShift;
    farthest_.assign(static_cast<size_t>(columns_) * rows_, z);
    written_.assign(farthest_.size(), 0);
}

void CoarseDepth::cleared(int left, int top, int right, int bottom, float z) {
    for (int row = top >> kTileShift; row <= (bottom - 1) >> kTileShift; ++row) {
        const int tileTop = row << kTileShift, tileBottom = std::min(tileTop + kTileSize, height_);
        for (int column = left >> kTileShift; column <= (right - 1) >> kTileShift; ++column) {
            const int tileLeft = column << kTileShift, tileRight = std::min(tileLeft + kTileSize, width_);
            const size_t tile = static_cast<size_t>(row) * columns_ + column;
            if (left <= tileLeft && tileRight <= right && top <= tileTop && tileBottom <= bottom) {
                farthest_[tile] = z;
                written_[tile] = 0;
            } else {
                // Partly cleared: the bound must take in z at once (depth may have risen), and the
                // tile is re-read when asked. A NaN z adds nothing (see hides).
                if (z > farthest_[tile] || farthest_[tile] != farthest_[tile]) farthest_[tile] = z;
                written_[tile] = 1;
            }
        }
    }
}

void CoarseDepth::written(int left, int top, int right, int bottom) {
    const int firstColumn = left >> kTileShift, endColumn = ((right - 1) >> kTileShift) + 1;
    for (int row = top >> kTileShift; row <= (bottom - 1) >> kTileShift; ++row) {
        std::memset(&written_[static_cast<size_t>(row) * columns_ + firstColumn], 1, endColumn - firstColumn);
    }
}

bool CoarseDepth::hides(float nearest, int left, int top, int right, int bottom) {
    const int firstRow = top >> kTileShift, lastRow = (bottom - 1) >> kTileShift;
    const int firstColumn = left >> kTileShift, lastColumn = (right - 1) >> kTileShift;
    // A NaN `nearest` is hidden by nothing but NaN tiles (cleared to NaN), which hide everything.
    auto hiddenBehind = [nearest](float farthest) { return nearest > farthest || farthest != farthest; };
    // The recorded maxima bound the written tiles too, so a tile that shows the triangle is found
    // first without re-reading anything; only then are written tiles that might not hide it re-read.
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const size_t tile = static_cast<size_t>(row) * columns_ + column;
            if (!written_[tile] && !hiddenBehind(farthest_[tile])) return false;
        }
    }
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const size_t tile = static_cast<size_t>(row) * columns_ + column;
            if (!written_[tile] || hiddenBehind(farthest_[tile])) continue;
            farthest_[tile] = farthestInTile(column, row);
            written_[tile] = 0;
            if (!hiddenBehind(farthest_[tile])) return false;
        }
    }
    return true;
}

float CoarseDepth::farthestInTile(int column, int row) const {
    const int left = column << kTileShift, right = std::min(left + kTileSize, width_);
    const int top = row << kTileShift, bottom = std::min(top + kTileSize, height_);
    // _mm_max_ps answers its second operand when either is NaN, so NaN depths drop out here.
    const __m128 none = _mm_set1_ps(-std::numeric_limits<float>::infinity());
    __m128 farthestLeft = none, farthestRight = none;
    const float* depthRow = depth_ + static_cast<size_t>(top) * width_ + left;
    if (right - left == kTileSize) {
        for (int y = top; y < bottom; ++y, depthRow += width_) {
            farthestLeft = _mm_max_ps(_mm_loadu_ps(depthRow), farthestLeft);
            farthestRight = _mm_max_ps(_mm_loadu_ps(depthRow + 4), farthestRight);
        }
    } else {
        for (int y = top; y < bottom; ++y, depthRow += width_) {
            for (int x = 0; x < right - left; ++x) farthestLeft = _mm_max_ps(_mm_set1_ps(depthRow[x]), farthestLeft);
        }
    }
    __m128 farthest = _mm_max_ps(farthestLeft, farthestRight);
    farthest = _mm_max_ps(farthest, _mm_shuffle_ps(farthest, farthest, _MM_SHUFFLE(1, 0, 3, 2)));
    farthest = _mm_max_ps(farthest, _mm_shuffle_ps(farthest, farthest, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtss_f32(farthest);
}

}  // namespace platform
