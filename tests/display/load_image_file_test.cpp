/*
 * Tests loadImageFile and the GX_BMP readers on files built by image_files.h. A parameterised
 * table of good and broken files checks whether each one loads, whether the holder is left with an
 * object, and the size and depth that were read. A second suite blits every file that has colours
 * of its own and compares each pixel with the colour its builder gave that position. Further tests
 * cover a missing file, game-style paths, clipped blits, 8-bit colour tables and palettes, and
 * operations a class cannot perform.
 */
#include "display/load_image_file.h"

#include <gtest/gtest.h>

#include "display/gx_bmp24.h"
#include "display/gx_bmp8.h"
#include "image_files.h"
#include "temp_folder.h"
#include "tests/support/test_cases.h"

namespace display::test {
namespace {

// One file with its expected outcome; width, height and bitCount are compared only when loads is
// true.
struct ReaderCase {
    const char* name;
    Bytes file;
    bool loads;
    bool holderFilled;  // the magic named a format, so an object was made
    int width = 0;
    int height = 0;
    int bitCount = 0;
};

// Lets gtest describe a failing case by name and outcome instead of dumping its bytes.
void PrintTo(const ReaderCase& c, std::ostream* out) {
    *out << c.name << ": " << c.file.size() << " bytes, ";
    if (c.loads) {
        *out << "loads " << c.width << " by " << c.height << " at " << c.bitCount << " bits";
    } else {
        *out << "refused" << (c.holderFilled ? " by the reader its magic names" : ": its magic names no format");
    }
}

std::vector<ReaderCase> readerCases() {
    // Compression 1 in an otherwise good 24-bit header, which the reader must refuse.
    Bytes bm24Compressed = bmFile(4, 2, 24, 1);
    // Both sizes at the int32 maximum with only 64 bytes after the header, so the reader must
    // refuse the header rather than trust it.
    Bytes absurdG2 = rawHeader('2', 0x7FFFFFFF, 0x7FFFFFFF);
    absurdG2.resize(absurdG2.size() + 64, 0);
    Bytes wideG2 = rawHeader('2', 1, 65536);  // 65536 × 3 bytes announced, 64 present
    wideG2.resize(wideG2.size() + 64, 0);
    return {
        {"bm24", bmFile(4, 2, 24), true, true, 4, 2, 24},
        {"bm24_padded_rows", bmFile(2, 3, 24), true, true, 2, 3, 24},
        {"bm8", bmFile(4, 2, 8), true, true, 4, 2, 8},
        {"g2", g2File(4, 3), true, true, 4, 3, 24},
        {"gp", g8File('P', 8, 2), true, true, 8, 2, 8},
        {"gz", g8File('Z', 4, 2), true, true, 4, 2, 8},
        {"bm24_truncated_pixels", withoutLast(bmFile(4, 2, 24), 1), false, true},
        {"bm8_truncated_pixels", withoutLast(bmFile(4, 2, 8), 1), false, true},
        {"bm8_truncated_colours", withoutLast(bmFile(4, 2, 8), 512 + 8), false, true},
        {"bm_headers_only_partly", Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0}, false, true},
        {"bm_16_bits", bmFile(4, 2, 16), false, true},
        {"bm_32_bits", bmFile(4, 2, 32), false, true},
        {"bm_1_bit", bmFile(4, 2, 1), false, true},
        {"bm_compressed", bm24Compressed, false, true},
        {"bm8_width_not_multiple_of_4", bmFile(6, 2, 8), false, true},
        {"bm_negative_height", bmFile(4, -2, 24), false, true},
        {"bm_zero_width", bmFile(0, 2, 24), false, true},
        {"b_then_x", Bytes{'B', 'X', 0, 0}, false, false},
        {"b_alone", Bytes{'B'}, false, false},
        {"empty", Bytes{}, false, false},
        {"g_then_q", rawHeader('Q', 1, 4), false, false},
        {"unknown_magic", Bytes{'P', 'K', 3, 4}, false, false},
        {"g2_truncated_pixels", withoutLast(g2File(4, 3), 1), false, true},
        {"g2_header_cut", Bytes{'G', '2', 1, 0, 0}, false, true},
        {"g2_absurd_size", absurdG2, false, true},
        {"g2_wider_than_file", wideG2, false, true},
        {"g2_negative_width", rawHeader('2', 1, -4), false, true},
        {"gp_truncated_colours", withoutLast(g8File('P', 4, 2), 1), false, true},
        {"gz_truncated_pixels", withoutLast(g8File('Z', 4, 2), 1), false, true},
        {"gz_width_not_multiple_of_4", g8File('Z', 6, 2), false, true},
        {"gz_overflowing_size", rawHeader('Z', 0x40000000, 0x40000000), false, true},
    };
}

class LoadImageFileTest : public TempFolderTest, public ::testing::WithParamInterface<ReaderCase> {};

// The holder starts out filled with a GX_BMP24. After the call it holds an object only when the
// magic names a format, and null otherwise. An object that was made has a bitmap only if loading
// succeeded.
TEST_P(LoadImageFileTest, LoadsGoodFilesAndRefusesBrokenOnes) {
    const ReaderCase& c = GetParam();
    writeFile("image.bin", c.file);
    std::unique_ptr<GX_BMP> holder = std::make_unique<GX_BMP24>();
    EXPECT_EQ(loadImageFile("image.bin", holder), c.loads);
    ASSERT_EQ(holder != nullptr, c.holderFilled);
    if (!holder) return;
    EXPECT_EQ(holder->hasBitmap(), c.loads);
    if (!c.loads) return;
    EXPECT_EQ(holder->width(), c.width);
    EXPECT_EQ(holder->height(), c.height);
    EXPECT_EQ(holder->bitCount(), c.bitCount);
    // The header kept in info() must agree with width() and height().
    EXPECT_EQ(holder->info().header.width, c.width);
    EXPECT_EQ(holder->info().header.height, c.height);
}

// The files that load with colours of their own ("GZ" has none).
std::vector<ReaderCase> colouredCases() {
    std::vector<ReaderCase> cases;
    // The vector returned by readerCases() lives until the loop ends, so moving its cases out is
    // allowed; the name is a const char*, so it is compared through std::string.
    for (ReaderCase& c : readerCases()) {
        if (c.loads && c.name != std::string("gz")) cases.push_back(std::move(c));
    }
    return cases;
}

class ImagePixelsTest : public LoadImageFileTest {};

// Blits into a surface one pixel larger on each side, placing the image at (1, 1). A 24-bit pixel
// must equal colourAt(x, y) and an 8-bit one the table colour of indexAt(x, y), so a flipped row
// or shifted column shows up. The corners outside the image stay 0.
TEST_P(ImagePixelsTest, DrawsEveryPixelWhereTheImageHasIt) {
    const ReaderCase& c = GetParam();
    writeFile("image.bin", c.file);
    std::unique_ptr<GX_BMP> holder;
    ASSERT_TRUE(loadImageFile("image.bin", holder));
    platform::Surface surface(c.width + 2, c.height + 2);
    ASSERT_TRUE(GX_BMP::blitToDC(surface, 1, 1, c.width, c.height, *holder, 0, 0));
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const std::uint32_t expected = c.bitCount == 24 ? colourAt(x, y) : tableColour(indexAt(x, y));
            EXPECT_EQ(surface.pixel(x + 1, y + 1), expected) << x << "," << y;
        }
    }
    EXPECT_EQ(surface.pixel(0, 0), 0u);
    EXPECT_EQ(surface.pixel(c.width + 1, c.height + 1), 0u);
}

INSTANTIATE_TEST_SUITE_P(Formats, LoadImageFileTest, ::testing::ValuesIn(readerCases()), testing_support::NameField());
INSTANTIATE_TEST_SUITE_P(Formats, ImagePixelsTest, ::testing::ValuesIn(colouredCases()), testing_support::NameField());

class BitmapTest : public TempFolderTest {};

// A failed open resets the holder to null even when it arrived filled.
TEST_F(BitmapTest, MissingFileLeavesTheHolderEmpty) {
    std::unique_ptr<GX_BMP> holder = std::make_unique<GX_BMP24>();
    EXPECT_FALSE(loadImageFile("missing.bmp", holder));
    EXPECT_EQ(holder, nullptr);
}

// "SYSTEM\\Image.G2" finds system/image.g2: the backslash works as a separator and the letter case
// need not match.
TEST_F(BitmapTest, GamePathsAreResolved) {
    std::filesystem::create_directory("system");
    writeFile("system/image.g2", g2File(4, 1));
    std::unique_ptr<GX_BMP> holder;
    EXPECT_TRUE(loadImageFile("SYSTEM\\Image.G2", holder));
}

TEST_F(BitmapTest, BlitIsClippedToSourceAndTarget) {
    writeFile("image.g2", g2File(4, 4));
    std::unique_ptr<GX_BMP> holder;
    ASSERT_TRUE(loadImageFile("image.g2", holder));
    platform::Surface surface(3, 3);
    // Source from (2, 1) asks for 4 × 4: only 2 × 3 exist; placed at (-1, 1) only 1 × 2 land.
    ASSERT_TRUE(GX_BMP::blitToDC(surface, -1, 1, 4, 4, *holder, 2, 1));
    // Surface x 0 is source x 3 because placing at -1 drops source column 2; the y offset of 1 and
    // the placement at 1 cancel, so surface rows 1 and 2 are source rows 1 and 2.
    EXPECT_EQ(surface.pixel(0, 1), colourAt(3, 1));
    EXPECT_EQ(surface.pixel(0, 2), colourAt(3, 2));
    EXPECT_EQ(surface.pixel(1, 1), 0u);
    EXPECT_EQ(surface.pixel(0, 0), 0u);
}

// A "GZ" file brings only pixels, so the grey ramp set by loadPalette(nullptr) stays: entry 7 is
// (7, 7, 7), and pixel (1, 1), index 16 * 1 + 1 + 1 = 18, blits as 0x121212. A "GP" file replaces
// the table; colours keeps it blue first, and palette() keeps it red first with 1 as the fourth
// field.
TEST_F(BitmapTest, GzKeepsTheColourTableAndGpReplacesIt) {
    writeFile("plain.gz", g8File('Z', 4, 2));
    writeFile("coloured.gp", g8File('P', 4, 2));
    GX_BMP8 image;
    ASSERT_TRUE(image.create(4, 4));
    ASSERT_TRUE(image.loadPalette(nullptr));  // grey ramp
    ASSERT_TRUE(image.load("plain.gz"));
    EXPECT_EQ(image.info().colours[7], (RgbQuad{7, 7, 7, 0}));
    platform::Surface surface(4, 2);
    GX_BMP::blitToDC(surface, 0, 0, 4, 2, image, 0, 0);
    EXPECT_EQ(surface.pixel(1, 1), 0x00121212u);  // index 18 of the grey ramp

    ASSERT_TRUE(image.load("coloured.gp"));
    const std::uint32_t c = tableColour(7);
    EXPECT_EQ(image.info().colours[7], (RgbQuad{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                                                static_cast<std::uint8_t>(c >> 16), 0}));
    ASSERT_TRUE(image.palette().has_value());
    EXPECT_EQ((*image.palette())[7],
              (platform::PaletteEntry{static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                                      static_cast<std::uint8_t>(c), 1}));
}

// Copying from a 24-bit image returns false and leaves the colours and palette untouched; copying
// from an 8-bit source takes both.
TEST_F(BitmapTest, CopyPaletteTakesOnlyAnEightBitSource) {
    writeFile("coloured.gp", g8File('P', 4, 2));
    GX_BMP8 source;
    ASSERT_TRUE(source.load("coloured.gp"));
    GX_BMP24 trueColour;
    ASSERT_TRUE(trueColour.create(4, 4));

    GX_BMP8 target;
    ASSERT_TRUE(target.create(4, 4));
    const auto before = target.info().colours;
    EXPECT_FALSE(target.copyPalette(trueColour));
    EXPECT_EQ(target.info().colours, before);
    EXPECT_FALSE(target.palette().has_value());

    EXPECT_TRUE(target.copyPalette(source));
    EXPECT_EQ(target.info().colours, source.info().colours);
    EXPECT_EQ(target.palette(), source.palette());
}

// A GX_BMP24 has no palette to copy or load, refuses a create of zero width, and an image that was
// never created cannot be blitted.
TEST_F(BitmapTest, OperationsAClassLacksAnswerFalse) {
    GX_BMP24 trueColour;
    EXPECT_FALSE(trueColour.copyPalette(trueColour));
    EXPECT_FALSE(trueColour.loadPalette(nullptr));
    EXPECT_FALSE(trueColour.create(0, 4));
    platform::Surface surface(1, 1);
    EXPECT_FALSE(GX_BMP::blitToDC(surface, 0, 0, 1, 1, trueColour, 0, 0));
}

}  // namespace
}  // namespace display::test
