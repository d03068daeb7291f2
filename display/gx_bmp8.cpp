/*
 * Creates and loads 8-bit images and fills their colour tables. load reads "GP" and "GZ" files,
 * copyPalette takes the table of another 8-bit image, and loadPalette builds the display palette.
 * Each path fills info_.colours, then calls rebuildPalette; copyPalette and loadPalette also call
 * applyColourTable.
 */
#include "display/gx_bmp8.h"

#include "display/palette_file.h"
#include "display/palette_log.h"
#include "display/raw_image_header.h"

namespace display {

namespace {

// The colour block after the indices in a "GP" file: 256 entries of red, green and blue.
constexpr std::size_t kFileColoursSize = 256 * 3;

}  // namespace

bool GX_BMP8::create(int width, int height) {
    return createBitmap(width, height);
}

bool GX_BMP8::load(const char* fileName) {
    deleteBitmap();
    platform::BinaryFile file = platform::BinaryFile::open(fileName);
    const std::optional<RawImageHeader> header = readRawImageHeader(file);
    // 'P' carries a colour block after the indices and 'Z' does not; any other kind is refused.
    if (!header || (header->kind != 'P' && header->kind != 'Z')) return false;
    const bool withColours = header->kind == 'P';
    if (!plausibleSize(header->width, header->height)) return false;
    // The indices are one unpadded block: only widths that are whole DIB rows read correctly.
    if (header->width % 4 != 0) return false;
    // All sizes are checked before allocation. For example, a 640 × 480 'P' file needs 307200 +
    // 768 = 307968 bytes left.
    const std::uint64_t needed =
        static_cast<std::uint64_t>(header->width) * static_cast<std::uint64_t>(header->height) +
        (withColours ? kFileColoursSize : 0);
    if (needed > file.remaining()) return false;
    if (!createBitmap(header->width, header->height) || !readBits(file)) return false;
    if (withColours) {
        platform::Palette colours;
        // The colours follow the indices, so they are read only after readBits has consumed the
        // pixel block.
        readPaletteColours(file, colours);
        for (std::size_t i = 0; i < colours.size(); ++i) {
            // The file's red, green, blue order is stored as blue, green, red with the fourth byte
            // zeroed.
            info_.colours[i] = {colours[i].blue, colours[i].green, colours[i].red, 0};
        }
        rebuildPalette();
    }
    return true;
}

bool GX_BMP8::copyPalette(const GX_BMP& source) {
    if (source.bitCount() != 8 || info_.header.bitCount != 8) return false;
    info_.colours = source.info().colours;
    rebuildPalette();
    return applyColourTable();
}

bool GX_BMP8::loadPalette(const char* fileName) {
    logPalettePiece(PaletteLogPiece::kStarting);
    // The grey ramp is the starting point; a file read over it replaces the colours.
    platform::Palette description = platform::greyRampPalette();
    logPalettePiece(PaletteLogPiece::kDescriptionDone);
    if (fileName) {
        logPalettePiece(PaletteLogPiece::kOpeningFile);
        platform::BinaryFile file = platform::BinaryFile::open(fileName);
        // With a name given, an unopenable file fails after kOpeningFile is logged, and the colour
        // table stays untouched.
        if (!file.isOpen()) return false;
        readPaletteColours(file, description);
    }
    for (std::size_t i = 0; i < description.size(); ++i) {
        info_.colours[i] = {description[i].blue, description[i].green, description[i].red, 0};
    }
    logPalettePiece(PaletteLogPiece::kCreatingPalette);
    rebuildPalette();
    logPalettePiece(PaletteLogPiece::kAssociating);
    if (!applyColourTable()) return false;
    logPalettePiece(PaletteLogPiece::kFinished);
    return true;
}

}  // namespace display
