/*
 * Reads the two magic bytes, then height before width, and keeps the second magic byte as the kind
 * without checking it.
 */
#include "display/raw_image_header.h"

namespace display {

std::optional<RawImageHeader> readRawImageHeader(platform::BinaryFile& file) {
    char magic[2];
    RawImageHeader header;
    if (!file.read(magic, sizeof magic) || magic[0] != 'G') return std::nullopt;
    if (!file.readInt32(header.height) || !file.readInt32(header.width)) return std::nullopt;
    header.kind = magic[1];
    return header;
}

}  // namespace display
