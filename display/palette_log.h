#pragma once

// "パレット生成情報.txt": the log of palette creation in the working directory, written one piece
// at a time (open, write, close), in Shift-JIS as the games' tools expect it. The first piece
// starts the file afresh; a piece that cannot be written is skipped.

namespace display {

// "パレット生成情報.txt" as the game names it, in Shift-JIS; the file resolver gives it its UTF-8
// name on disk.
inline constexpr char kPaletteLogFileName[] = "\x83\x70\x83\x8c\x83\x62\x83\x67\x90\xb6\x90\xac\x8f\xee\x95\xf1.txt";

// The pieces in the order loadPalette writes them.
enum class PaletteLogPiece {
    kStarting,         // "～パレット生成を開始します～\r\n\r\nLOGPARETTEを生成・・・"
    kDescriptionDone,  // "完了\r\n"
    kOpeningFile,      // "パレットファイルをオープン・・・"
    kCreatingPalette,  // "完了\r\nHPALETTEを生成・・・"
    kAssociating,      // "完了\r\nパレットの関連づけ・・・"
    kFinished,         // "完了\r\n\r\n～すべてのパレット生成作業は完了しました。～"
};

void logPalettePiece(PaletteLogPiece piece);

}  // namespace display
