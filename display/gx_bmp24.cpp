#include "display/gx_bmp24.h"

#include "display/binary_file.h"

namespace display {

bool GX_BMP24::create(int width, int height) {
    return createBitmap(width, height);
}

bool GX_BMP24::load(const char* fileName) {
    deleteBitmap();
    BinaryFile file = BinaryFile::open(fileName);
    char magic[2];
    std::int32_t height = 0;
    std::int32_t width = 0;
    if (!file.read(magic, sizeof magic) || magic[0] != 'G' || magic[1] != '2') return false;
    if (!file.readInt32(height) || !file.readInt32(width) || !plausibleSize(width, height)) return false;
    if (static_cast<std::uint64_t>(dibRowLength(width, 24) * height) > file.remaining()) return false;
    if (!createBitmap(width, height)) return false;
    if (!file.read(mutableBits(), bitmapSize())) {
        deleteBitmap();
        return false;
    }
    return true;
}

}  // namespace display
