/*
 * Loads and creates 24-bit images: load rejects a "G2" header with an implausible size, or a file
 * shorter than its padded rows, before any bitmap is allocated.
 */
#include "display/gx_bmp24.h"

#include "display/raw_image_header.h"

namespace display {

bool GX_BMP24::create(int width, int height) {
    return createBitmap(width, height);
}

bool GX_BMP24::load(const char* fileName) {
    deleteBitmap();
    platform::BinaryFile file = platform::BinaryFile::open(fileName);
    const std::optional<RawImageHeader> header = readRawImageHeader(file);
    if (!header || header->kind != '2' || !plausibleSize(header->width, header->height)) return false;
    // The pixel data must be padded row length times height; a file with fewer bytes left fails
    // here before createBitmap.
    if (static_cast<std::uint64_t>(dibRowLength(header->width, 24) * header->height) > file.remaining()) return false;
    return createBitmap(header->width, header->height) && readBits(file);
}

}  // namespace display
