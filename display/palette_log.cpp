/*
 * Writes the palette log one piece at a time, each in its own open-write-close. Pieces are looked
 * up as fixed byte strings and written without their terminator.
 */
#include "display/palette_log.h"

#include <cstdio>
#include <cstring>

#include "platform/game_files.h"

namespace display {

namespace {

// The pieces as Shift-JIS bytes; the text of each is beside its enumerator.
const char* textOf(PaletteLogPiece piece) {
    switch (piece) {
        case PaletteLogPiece::kStarting:
            return "\x81\x60\x83\x70\x83\x8c\x83\x62\x83\x67\x90\xb6\x90\xac\x82\xf0\x8a\x4a\x8e\x6e\x82\xb5\x82\xdc"
                   "\x82\xb7\x81\x60\r\n\r\nLOGPARETTE\x82\xf0\x90\xb6\x90\xac\x81\x45\x81\x45\x81\x45";
        case PaletteLogPiece::kDescriptionDone:
            return "\x8a\xae\x97\xb9\r\n";
        case PaletteLogPiece::kOpeningFile:
            return "\x83\x70\x83\x8c\x83\x62\x83\x67\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x83\x49\x81\x5b\x83\x76"
                   "\x83\x93\x81\x45\x81\x45\x81\x45";
        case PaletteLogPiece::kCreatingPalette:
            return "\x8a\xae\x97\xb9\r\nHPALETTE\x82\xf0\x90\xb6\x90\xac\x81\x45\x81\x45\x81\x45";
        case PaletteLogPiece::kAssociating:
            return "\x8a\xae\x97\xb9\r\n\x83\x70\x83\x8c\x83\x62\x83\x67\x82\xcc\x8a\xd6\x98\x41\x82\xc3\x82\xaf\x81"
                   "\x45\x81\x45\x81\x45";
        case PaletteLogPiece::kFinished:
            return "\x8a\xae\x97\xb9\r\n\r\n\x81\x60\x82\xb7\x82\xd7\x82\xc4\x82\xcc\x83\x70\x83\x8c\x83\x62\x83\x67"
                   "\x90\xb6\x90\xac\x8d\xec\x8b\xc6\x82\xcd\x8a\xae\x97\xb9\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42"
                   "\x81\x60";
    }
    // A value outside the enumeration writes nothing.
    return "";
}

}  // namespace

void logPalettePiece(PaletteLogPiece piece) {
    // kStarting truncates the log and every other piece appends. Binary mode writes the "\r\n"
    // bytes exactly as given.
    std::FILE* file = platform::openGameFile(kPaletteLogFileName, piece == PaletteLogPiece::kStarting ? "wb" : "ab");
    if (!file) return;
    const char* text = textOf(piece);
    // The length comes from strlen, so the terminating zero is not written.
    std::fwrite(text, 1, std::strlen(text), file);
    std::fclose(file);
}

}  // namespace display
