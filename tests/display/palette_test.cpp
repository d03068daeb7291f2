/*
 * Tests GX_BMP8::loadPalette against pal.pdt files built here: the Shift-JIS log it rewrites for
 * each step a load reaches, the colours it puts into the bitmap's colour table and palette (a
 * short file included), and readPaletteTable's single read. Each test runs in a fresh folder from
 * TempFolderTest, because the palette file and the log are found by relative name.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include "display/gx_bmp8.h"
#include "display/palette_file.h"
#include "display/palette_log.h"
#include "display/palette_table.h"
#include "temp_folder.h"
#include "tests/support/test_cases.h"

namespace display::test {
namespace {

// The Shift-JIS bytes of UTF-8 text, by iconv: the log must hold what the original tools wrote.
std::string shiftJis(const std::string& utf8) {
    iconv_t converter = iconv_open("CP932", "UTF-8");
    std::string in = utf8;
    // Twice the input size is ample: ASCII stays one byte, and every longer UTF-8 character
    // becomes at most two CP932 bytes.
    std::string out(in.size() * 2, '\0');
    char* source = in.data();
    char* target = out.data();
    std::size_t sourceLeft = in.size();
    std::size_t targetLeft = out.size();
    EXPECT_NE(iconv(converter, &source, &sourceLeft, &target, &targetLeft), static_cast<std::size_t>(-1));
    iconv_close(converter);
    // targetLeft is the unused tail: "完了\r\n" is 8 UTF-8 bytes, leaving 10 of 16 unused, so 6
    // bytes remain.
    out.resize(out.size() - targetLeft);
    return out;
}

// The log's name on disk.
const char kLogFile[] = "パレット生成情報.txt";

// Log pieces in the order they are written; from kCreating on, each piece opens with the 完了 that
// closes the previous step.
const std::string kStarting = "～パレット生成を開始します～\r\n\r\nLOGPARETTEを生成・・・";
const std::string kDescriptionDone = "完了\r\n";
const std::string kOpening = "パレットファイルをオープン・・・";
const std::string kCreating = "完了\r\nHPALETTEを生成・・・";
const std::string kAssociating = "完了\r\nパレットの関連づけ・・・";
const std::string kFinished = "完了\r\n\r\n～すべてのパレット生成作業は完了しました。～";

// pal.pdt with colour i = (i, 255 - i, i / 2), cut to size bytes.
std::vector<std::uint8_t> paletteFile(std::size_t size = 768) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 256; ++i) {
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                   static_cast<std::uint8_t>(i / 2)});
    }
    // Cutting mid-colour is intended: 301 bytes keep colours 0 to 99 and only the first byte of
    // colour 100.
    bytes.resize(size);
    return bytes;
}

struct LogCase {
    const char* name;
    bool writePaletteFile;
    bool passFileName;
    bool createBitmap;
    bool result;
    std::string log;  // UTF-8
};

// Without the log, which would print as escaped bytes: a failing comparison shows it anyway.
void PrintTo(const LogCase& c, std::ostream* out) {
    *out << c.name << ": " << (c.writePaletteFile ? "with" : "without") << " pal.pdt, "
         << (c.passFileName ? "its name passed" : "no name passed") << ", "
         << (c.createBitmap ? "bitmap created" : "no bitmap") << ", " << (c.result ? "succeeds" : "fails");
}

class PaletteLogTest : public TempFolderTest, public ::testing::WithParamInterface<LogCase> {};

TEST_P(PaletteLogTest, WritesThePiecesOfEachStepReached) {
    const LogCase& c = GetParam();
    if (c.writePaletteFile) writeFile(kPaletteFileName, paletteFile());
    // A stale log must be replaced, not appended to, for the comparison below to hold.
    writeFile(kLogFile, {'o', 'l', 'd'});
    GX_BMP8 palette;
    if (c.createBitmap) {
        ASSERT_TRUE(palette.create(4, 4));
    }
    // A null name skips opening the file; grey_ramp below expects no kOpening piece then.
    EXPECT_EQ(palette.loadPalette(c.passFileName ? kPaletteFileName : nullptr), c.result);
    EXPECT_EQ(readFile(kLogFile), shiftJis(c.log));
}

// A failed step logs its opening piece but no 完了: missing_file stops after kOpening, no_bitmap
// after kAssociating.
INSTANTIATE_TEST_SUITE_P(
    Runs, PaletteLogTest,
    ::testing::Values(LogCase{"with_pal_pdt", true, true, true, true,
                              kStarting + kDescriptionDone + kOpening + kCreating + kAssociating + kFinished},
                      LogCase{"grey_ramp", false, false, true, true,
                              kStarting + kDescriptionDone + kCreating + kAssociating + kFinished},
                      LogCase{"missing_file", false, true, true, false, kStarting + kDescriptionDone + kOpening},
                      LogCase{"no_bitmap", true, true, false, false,
                              kStarting + kDescriptionDone + kOpening + kCreating + kAssociating}),
    testing_support::NameField());

class PaletteTest : public TempFolderTest {};

TEST_F(PaletteTest, LoadPaletteFillsColourTableAndPalette) {
    writeFile(kPaletteFileName, paletteFile());
    GX_BMP8 palette;
    ASSERT_TRUE(palette.create(4, 4));
    ASSERT_TRUE(palette.loadPalette(kPaletteFileName));
    // File colour 10 is (10, 245, 5): the colour table holds these bytes reversed with a zero
    // fourth byte, and the palette keeps file order with 1 as its fourth.
    EXPECT_EQ(palette.info().colours[10], (RgbQuad{5, 245, 10, 0}));
    EXPECT_EQ((*palette.palette())[10], (platform::PaletteEntry{10, 245, 5, 1}));
}

TEST_F(PaletteTest, ShortPaletteFileLeavesTheMissingColoursBlack) {
    writeFile(kPaletteFileName, paletteFile(3 * 100 + 1));
    GX_BMP8 palette;
    ASSERT_TRUE(palette.create(4, 4));
    ASSERT_TRUE(palette.loadPalette(kPaletteFileName));
    // Colour 100 got only its first byte, so its other two stay 0, as do all later colours.
    EXPECT_EQ((*palette.palette())[99], (platform::PaletteEntry{99, 156, 49, 1}));
    EXPECT_EQ((*palette.palette())[100], (platform::PaletteEntry{100, 0, 0, 1}));
    EXPECT_EQ((*palette.palette())[255], (platform::PaletteEntry{0, 0, 0, 1}));
}

TEST_F(PaletteTest, TableReaderReadsOnceAndKeepsTheFlags) {
    PaletteTable table;
    table.entries[3].flags = 9;
    // With no file the read fails and the table stays unloaded.
    EXPECT_FALSE(readPaletteTable(table));
    EXPECT_FALSE(table.loaded);

    writeFile(kPaletteFileName, paletteFile());
    ASSERT_TRUE(readPaletteTable(table));
    EXPECT_TRUE(table.loaded);
    // The colour comes from the file (3, 252, 1) but the flags set before loading, 9, survive.
    EXPECT_EQ(table.entries[3], (platform::PaletteEntry{3, 252, 1, 9}));

    std::filesystem::remove(kPaletteFileName);
    EXPECT_TRUE(readPaletteTable(table));  // loaded already: the file is not read again
    EXPECT_EQ(table.entries[3], (platform::PaletteEntry{3, 252, 1, 9}));
}

}  // namespace
}  // namespace display::test
