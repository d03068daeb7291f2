#include "platform/video/surface.h"

#include <algorithm>

namespace platform {

namespace {

// The colour bits of an XRGB pixel; the top byte carries nothing.
constexpr Pixel kColourMask = 0x00FFFFFF;

}  // namespace

Surface::Surface(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * height_, 0) {}

std::optional<LockedPixels> Surface::lock() {
    if (!usable()) return std::nullopt;
    locked_ = true;
    return LockedPixels{reinterpret_cast<std::uint8_t*>(pixels_.data()), width_ * static_cast<int>(sizeof(Pixel))};
}

void Surface::unlock() {
    locked_ = false;
}

bool Surface::fill(const Rect& rect, Pixel colour) {
    if (!usable()) return false;
    const Rect area = rect.intersect(clipRect());
    for (int y = area.top; y < area.bottom; ++y) {
        Pixel* line = pixels_.data() + static_cast<std::size_t>(y) * width_;
        std::fill(line + area.left, line + area.right, colour);
    }
    return true;
}

bool Surface::blit(int x, int y, const Surface& source, const Rect& sourceRect, bool useSourceColourKey) {
    if (!usable() || !source.usable()) return false;
    // Clip the source rectangle to its surface, move it to the target, clip there, and map back.
    const Rect from = sourceRect.intersect(source.bounds());
    const int dx = x - sourceRect.left;
    const int dy = y - sourceRect.top;
    const Rect to = from.offset(dx, dy).intersect(clipRect());
    if (to.empty()) return true;

    // A copy of the source pixels when source and target are the same surface and may overlap.
    std::vector<Pixel> copy;
    const Pixel* sourcePixels = source.pixels_.data();
    if (&source == this) {
        copy = pixels_;
        sourcePixels = copy.data();
    }
    const std::optional<Pixel> key = useSourceColourKey ? source.sourceColourKey_ : std::nullopt;
    const Pixel keyColour = key.value_or(0) & kColourMask;
    for (int row = to.top; row < to.bottom; ++row) {
        const Pixel* in = sourcePixels + static_cast<std::size_t>(row - dy) * source.width_ + (to.left - dx);
        Pixel* out = pixels_.data() + static_cast<std::size_t>(row) * width_ + to.left;
        if (!key) {
            std::copy(in, in + to.width(), out);
            continue;
        }
        // Branch-free so that the compiler can vectorise the row.
        for (int i = 0; i < to.width(); ++i) out[i] = (in[i] & kColourMask) != keyColour ? in[i] : out[i];
    }
    return true;
}

void Surface::restore() {
    if (!lost_) return;
    lost_ = false;
    std::fill(pixels_.begin(), pixels_.end(), 0);
}

}  // namespace platform
