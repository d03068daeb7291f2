/*
 * Reads uncompressed Windows "BM" bitmaps at 24 or 8 bits. The 14-byte file header is read only
 * for its magic, and the info header goes straight into info_.header. The body size that header
 * implies is checked against the bytes left in the file before anything is allocated. Then the
 * colour table (8-bit only) and the pixels are read in file order.
 */
#include "display/gx_bmp_g.h"

#include "platform/binary_file.h"

namespace display {

namespace {

constexpr std::size_t kFileHeaderSize = 14;

bool readInfoHeader(platform::BinaryFile& file, BitmapInfoHeader& header) {
    // Eleven fields in file order, 40 bytes in all; the first short read stops the chain and
    // fails.
    return file.readUint32(header.size) && file.readInt32(header.width) && file.readInt32(header.height) &&
           file.readUint16(header.planes) && file.readUint16(header.bitCount) && file.readUint32(header.compression) &&
           file.readUint32(header.sizeImage) && file.readInt32(header.xPelsPerMeter) &&
           file.readInt32(header.yPelsPerMeter) && file.readUint32(header.clrUsed) &&
           file.readUint32(header.clrImportant);
}

// Bytes after the headers that a header announces: the pixel rows, and at 8 bits the colour table
// before them. 8-bit pixels are one unpadded block, so their width must be a multiple of 4.
std::int64_t bodySize(const BitmapInfoHeader& header) {
    const std::int64_t width = header.width;
    const std::int64_t height = header.height;
    // 24-bit: dibRowLength's row length times the height.
    if (header.bitCount == 24) return dibRowLength(width, 24) * height;
    if (header.width % 4 != 0) return -1;
    // 8-bit: 1024 colour-table bytes, then one index per pixel. For example, 64 × 64 needs 1024 +
    // 4096 = 5120 bytes; -1 above marks an unusable width.
    return 256 * 4 + width * height;
}

}  // namespace

bool GX_BMP_G::load(const char* fileName) {
    deleteBitmap();
    platform::BinaryFile file = platform::BinaryFile::open(fileName);
    std::uint8_t fileHeader[kFileHeaderSize];
    if (!file.read(fileHeader, sizeof fileHeader) || !readInfoHeader(file, info_.header)) return false;
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M') return false;
    const BitmapInfoHeader& header = info_.header;
    // Only 24 and 8 bits with compression 0 are accepted; anything else fails after the header has
    // already been copied into info_.
    if ((header.bitCount != 24 && header.bitCount != 8) || header.compression != 0) return false;
    if (!plausibleSize(header.width, header.height)) return false;
    const std::int64_t needed = bodySize(header);
    if (needed < 0 || static_cast<std::uint64_t>(needed) > file.remaining()) return false;
    if (!createBitmap(header.width, header.height)) return false;

    if (header.bitCount == 8) {
        for (RgbQuad& colour : info_.colours) {
            std::uint8_t entry[4];
            // No check is made per entry here: the size check above already ensured the 1024 bytes
            // are there.
            file.read(entry, sizeof entry);
            // The file's first three bytes go into the first three fields as they stand, and the
            // fourth is zeroed.
            colour = {entry[0], entry[1], entry[2], 0};
        }
        rebuildPalette();
    }
    if (!readBits(file)) return false;
    // The object is built with bit count 0; the file's depth is recorded only once the load has
    // succeeded.
    bitCount_ = static_cast<std::uint8_t>(header.bitCount);
    return true;
}

}  // namespace display
