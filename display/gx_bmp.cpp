/*
 * The four load operations fail here. Helpers for derived readers allocate, fill and free pixel
 * memory sized by the header's bit count. blitToDC converts stored 8- or 24-bit rows into the
 * 32-bit pixels of a surface.
 */
#include "display/gx_bmp.h"

namespace display {

namespace {

// Larger images than any game uses are refused before memory is taken for them.
constexpr std::int32_t kMaxSide = 16384;
// A 256 MiB cap on pixel memory beside the side limit. A 16384 × 16384 image at 24 bits would need
// 805,306,368 bytes, so it is refused.
constexpr std::int64_t kMaxBytes = std::int64_t{1} << 28;

platform::Pixel pixelOf(const RgbQuad& colour) {
    // Packs as 0x00RRGGBB: red 0x12, green 0x34 and blue 0x56 give 0x123456.
    return static_cast<platform::Pixel>(colour.red) << 16 | colour.green << 8 | colour.blue;
}

}  // namespace

GX_BMP::GX_BMP(std::uint16_t headerBitCount, std::uint8_t bitCount) : bitCount_(bitCount) {
    info_.header.bitCount = headerBitCount;
}

bool GX_BMP::create(int, int) {
    return false;
}
bool GX_BMP::load(const char*) {
    return false;
}
bool GX_BMP::copyPalette(const GX_BMP&) {
    return false;
}
bool GX_BMP::loadPalette(const char*) {
    return false;
}

bool GX_BMP::plausibleSize(std::int32_t width, std::int32_t height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

bool GX_BMP::createBitmap(std::int32_t width, std::int32_t height) {
    // The old bitmap goes first, so a refused size leaves none.
    deleteBitmap();
    if (!plausibleSize(width, height)) return false;
    // Example: 5 × 4 at 8 bits gives rows of 8 bytes (5 rounded up to a multiple of 4) and 32
    // bytes in all.
    const std::int64_t size = dibRowLength(width, info_.header.bitCount) * height;
    if (size <= 0 || size > kMaxBytes) return false;
    bitmap_.assign(static_cast<std::size_t>(size), 0);
    width_ = width;
    height_ = height;
    info_.header.width = width;
    info_.header.height = height;
    return true;
}

void GX_BMP::deleteBitmap() {
    bitmap_.clear();
    bitmap_.shrink_to_fit();
    width_ = 0;
    height_ = 0;
}

bool GX_BMP::readBits(platform::BinaryFile& file) {
    if (file.read(bitmap_.data(), bitmap_.size())) return true;
    deleteBitmap();
    return false;
}

void GX_BMP::rebuildPalette() {
    platform::Palette palette;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = {info_.colours[i].red, info_.colours[i].green, info_.colours[i].blue, 1};
    }
    palette_ = palette;
}

bool GX_BMP::blitToDC(platform::Surface& target, int x, int y, int w, int h, const GX_BMP& source, int sourceX,
                      int sourceY) {
    const int bitCount = source.info_.header.bitCount;
    if (!source.hasBitmap() || (bitCount != 8 && bitCount != 24)) return false;
    // The part of the requested source rectangle that exists, and where it lands on the target.
    const platform::Rect from =
        platform::Rect{sourceX, sourceY, sourceX + w, sourceY + h}.intersect({0, 0, source.width_, source.height_});
    // Shifting by (x - sourceX, y - sourceY) turns source coordinates into target ones. The second
    // clip keeps only the part that lies on the target.
    const platform::Rect to = from.offset(x - sourceX, y - sourceY).intersect(target.bounds());
    const auto locked = target.lock();
    if (!locked) return false;
    const int bytesPerPixel = bitCount / 8;
    for (int row = to.top; row < to.bottom; ++row) {
        // Example: with y 5 and sourceY 2, target row 5 is image row 2. In a 10-row image that is
        // stored row 7, since rows are stored bottom first.
        const int imageRow = row - (y - sourceY);
        const std::uint8_t* in = source.bitmap_.data() +
                                 static_cast<std::size_t>(source.height_ - 1 - imageRow) * source.rowLength() +
                                 static_cast<std::size_t>(to.left - (x - sourceX)) * bytesPerPixel;
        auto* out = reinterpret_cast<platform::Pixel*>(locked->bits + static_cast<std::size_t>(row) * locked->pitch);
        for (int column = to.left; column < to.right; ++column, in += bytesPerPixel) {
            // A 24-bit pixel's bytes are blue, green, red, the same order as RgbQuad. An 8-bit
            // byte indexes the 256-entry colour table.
            out[column] = bitCount == 24 ? pixelOf({in[0], in[1], in[2], 0}) : pixelOf(source.info_.colours[*in]);
        }
    }
    target.unlock();
    return true;
}

}  // namespace display
