/*
 * Picks a reader class by peeking at the first two bytes of the file, then lets that object load
 * the file from its start.
 */
#include "display/load_image_file.h"

#include "display/gx_bmp24.h"
#include "display/gx_bmp8.h"
#include "display/gx_bmp_g.h"
#include "platform/binary_file.h"

namespace display {

namespace {

std::unique_ptr<GX_BMP> readerFor(const char magic[2]) {
    if (magic[0] == 'B' && magic[1] == 'M') return std::make_unique<GX_BMP_G>();
    // Beyond "BM", only names starting with 'G' are known; anything else gives no reader.
    if (magic[0] != 'G') return nullptr;
    if (magic[1] == '2') return std::make_unique<GX_BMP24>();
    if (magic[1] == 'P' || magic[1] == 'Z') return std::make_unique<GX_BMP8>();
    return nullptr;
}

}  // namespace

bool loadImageFile(const char* fileName, std::unique_ptr<GX_BMP>& holder) {
    holder.reset();
    char magic[2];
    // A file too short for two bytes, or one that cannot be opened, fails here with the holder
    // empty.
    if (!platform::BinaryFile::open(fileName).read(magic, sizeof magic)) return false;
    holder = readerFor(magic);
    return holder && holder->load(fileName);
}

}  // namespace display
