/*
 * Tests TextureTable, which loads image files by name into a fixed number of records, each with a
 * device surface. Records are shared by exact file name and counted by references, and alpha comes
 * from an optional companion file. Surfaces can be dropped and later rebuilt from each record's
 * own folder. Each test writes files through a GameFolder and loads them through a TexturedCanvas,
 * whose table draws on a small software canvas and counts the surfaces the device refused. Texels
 * are read back from the surface to check the colours.
 */
#include "render3d/texture_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "tests/render3d/texture_test_support.h"
#include "tests/support/game_folder.h"

namespace render3d {
namespace {

using display::test::bmFile;
using display::test::colourAt;
using display::test::indexAt;
using display::test::tableColour;
using test::asString;
using test::g2Picture;
using test::plainPicture;

class TextureTableTest : public ::testing::Test {
protected:
    // The empty folder makes names resolve in the test's game folder; a depth of 16 makes the
    // canvas attach the device with 4-4-4-4 textures, any other depth with 8-8-8-8.
    explicit TextureTableTest(int colourDepth = 32) : target(16, 16, 0, colourDepth) { textures.setTextureFolder(""); }

    // ARGB of texel (x, y), top row first.
    std::uint32_t texel(int index, int x, int y) const {
        const auto surface = textures.surface(index);
        // Texels are stored row-major with the surface width as the stride, so (3, 1) of a 4 × 2
        // texture is texels()[7].
        return surface->texels()[static_cast<std::size_t>(y) * surface->width() + x];
    }

    // Members are built in declaration order, so the folder exists before the canvas and its table
    // and is destroyed after them.
    testing_support::GameFolder folder;
    test::TexturedCanvas target;
    // Refers into target, so it stays valid exactly as long as the fixture does.
    TextureTable& textures = target.textures;
};

struct FormatCase {
    const char* name;
    std::string bytes;
    // Gives the expected 0x00RRGGBB of texel (x, y); alpha is added when compared.
    std::function<std::uint32_t(int, int)> rgbAt;
};

TEST_F(TextureTableTest, TexelsComeFromEveryImageFormat) {
    // Palette files are checked against the colour-table entry of each pixel's index rather than a
    // direct colour.
    const auto fromTable = [](int x, int y) { return tableColour(indexAt(x, y)); };
    const FormatCase cases[] = {
        {"bm24.bmp", asString(bmFile(4, 2, 24)), colourAt},
        {"bm8.bmp", asString(bmFile(4, 2, 8)), fromTable},
        {"g2.g2", asString(display::test::g2File(4, 2)), colourAt},
        {"gp.gp", asString(display::test::g8File('P', 4, 2)), fromTable},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write(c.name, c.bytes);
        const int index = textures.findOrLoadTexture(c.name);
        ASSERT_GE(index, 0);
        // The image rectangle spans the whole 4 × 2 picture.
        EXPECT_EQ(textures.record(index).imageRect, (platform::Rect{0, 0, 4, 2}));
        for (int y = 0; y < 2; ++y) {
            // Without a companion file every texel is expected to be fully opaque.
            for (int x = 0; x < 4; ++x) EXPECT_EQ(texel(index, x, y), 0xFF000000 | c.rgbAt(x, y)) << x << "," << y;
        }
    }
}

class SixteenBitTextureTest : public TextureTableTest {
protected:
    SixteenBitTextureTest() : TextureTableTest(16) {}
};

TEST_F(SixteenBitTextureTest, KeepsFourBitsPerChannel) {
    // 0xC8, 0x64 and 0x32 keep the nibbles C, 6 and 3 in the 4-4-4-4 surface.
    folder.write("tex.bmp", plainPicture(0xC86432));
    const int index = textures.findOrLoadTexture("tex.bmp");
    ASSERT_GE(index, 0);
    EXPECT_EQ(textures.surface(index)->format(), platform::kArgb4444);
    // 0xFC63 as the device reads it back: each nibble × 17.
    EXPECT_EQ(texel(index, 0, 0), 0xFFCC6633u);
}

struct CompanionCase {
    const char* what;
    // nullopt means no companion file is written for the case.
    std::optional<std::string> companion;
    std::function<std::uint8_t(int, int)> alphaAt;
};

TEST_F(TextureTableTest, AlphaComesFromTheCompanion) {
    // For 24-bit companions the alpha is the blue byte, so 0x000080 gives 0x80, while 0x00FF00 and
    // 0xFF0000 give 0.
    const std::vector<std::uint32_t> alphaPixels = {0x000000, 0xFFFFFF, 0x000080, 0x00FF00,
                                                    0xFFFFFF, 0x000000, 0x0000FF, 0xFF0000};
    const CompanionCase cases[] = {
        // 24 bits: the blue byte; black is discarded by the alpha test, white is opaque.
        {"24-bit", g2Picture(4, 2, alphaPixels),
         [&](int x, int y) { return static_cast<std::uint8_t>(alphaPixels[y * 4 + x]); }},
        // 8 bits: the red of the colour-table entry.
        {"8-bit", asString(bmFile(4, 2, 8)),
         [](int x, int y) { return static_cast<std::uint8_t>(tableColour(indexAt(x, y)) >> 16); }},
        // A companion with fewer rows leaves the rows it lacks opaque.
        {"smaller", g2Picture(4, 1, {0, 0, 0, 0}), [](int, int y) { return y == 0 ? 0 : 255; }},
        {"missing", std::nullopt, [](int, int) { return 255; }},
    };
    for (const CompanionCase& c : cases) {
        const std::string name = std::string(c.what) + ".bmp";
        // Every colour file is the same 0x102030 picture, so only the alpha differs between cases.
        folder.write(name, g2Picture(4, 2, std::vector<std::uint32_t>(8, 0x102030)));
        // The companion's name is the texture's base name followed by "_a.bmp".
        if (c.companion) folder.write(std::string(c.what) + "_a.bmp", *c.companion);
        const int index = textures.findOrLoadTexture(name);
        ASSERT_GE(index, 0) << c.what;
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x) {
                // The expected texel is alpha shifted into the top byte over the colour, for
                // example 0x80 gives 0x80102030.
                EXPECT_EQ(texel(index, x, y), static_cast<std::uint32_t>(c.alphaAt(x, y)) << 24 | 0x102030)
                    << c.what << " " << x << "," << y;
            }
        }
    }
}

TEST_F(TextureTableTest, NamesTooShortForAnExtensionLoadOpaque) {
    // A one-character name has no room for an extension; the load still succeeds and is expected
    // to be opaque.
    folder.write("t", plainPicture(0x405060));
    const int index = textures.findOrLoadTexture("t");
    ASSERT_GE(index, 0);
    EXPECT_EQ(texel(index, 0, 0), 0xFF405060u);
}

struct BadFileCase {
    const char* what;
    std::optional<std::string> bytes;
    int surfaceFailures;
};

TEST_F(TextureTableTest, BadFilesFailWithoutTakingARecord) {
    std::vector<std::uint32_t> wide(platform::TextureSurface::kMaxSize + 1, 0x808080);
    const BadFileCase cases[] = {
        {"missing", std::nullopt, 0},
        {"not an image", "hello, world", 0},
        {"truncated", asString(display::test::withoutLast(bmFile(4, 2, 24), 5)), 0},
        {"bad header", asString(bmFile(4, 2, 16)), 0},
        // Readable, but wider than any texture the device makes: reported as a surface failure.
        {"too wide", g2Picture(platform::TextureSurface::kMaxSize + 1, 1, wide), 1},
    };
    for (const BadFileCase& c : cases) {
        // The failure counter is reset so each case counts only its own refusals.
        target.surfaceFailures = 0;
        // The missing case must run first, because later cases overwrite bad.bmp and never remove
        // it.
        if (c.bytes) folder.write("bad.bmp", *c.bytes);
        EXPECT_EQ(textures.findOrLoadTexture("bad.bmp"), -1) << c.what;
        // Record 0 staying free shows a failed load takes no record; good.bmp getting index 0
        // afterwards confirms it.
        EXPECT_FALSE(textures.record(0).loaded()) << c.what;
        EXPECT_EQ(target.surfaceFailures, c.surfaceFailures) << c.what;
    }
    folder.write("good.bmp", plainPicture(0x112233));
    EXPECT_EQ(textures.findOrLoadTexture("good.bmp"), 0);
}

TEST_F(TextureTableTest, WithoutADeviceNoSurfaceIsMade) {
    folder.write("tex.bmp", plainPicture(0x112233));
    // With no device attached, making the surface fails and is counted as one refusal.
    textures.detachDevice();
    EXPECT_EQ(textures.findOrLoadTexture("tex.bmp"), -1);
    EXPECT_EQ(target.surfaceFailures, 1);
}

TEST_F(TextureTableTest, RecordsAreSharedByExactFileName) {
    folder.write("tex.bmp", plainPicture(0x112233));
    const int first = textures.findOrLoadTexture("tex.bmp");
    EXPECT_EQ(textures.findOrLoadTexture("tex.bmp"), first);
    // Each find of a name already loaded adds one reference, so two finds give 2.
    EXPECT_EQ(textures.record(first).refCount, 2);
    // The file system finds the same file, but the name differs: a record of its own.
    const int other = textures.findOrLoadTexture("TEX.BMP");
    EXPECT_NE(other, first);
    EXPECT_EQ(textures.record(other).refCount, 1);
}

// Names are shared whatever folder they were loaded from: the first record of a name serves all.
TEST_F(TextureTableTest, SameNameInAnotherFolderSharesTheFirstRecord) {
    folder.write("one/tex.bmp", plainPicture(0xFF0000));
    folder.write("two/tex.bmp", plainPicture(0x0000FF));
    // Folder strings end in a backslash, as games give them.
    textures.setTextureFolder("one\\");
    const int fromOne = textures.findOrLoadTexture("tex.bmp");
    textures.setTextureFolder("two\\");
    // The second folder is not consulted: the name alone finds the first record.
    EXPECT_EQ(textures.findOrLoadTexture("tex.bmp"), fromOne);

    std::int32_t handle = -7;
    // An empty name succeeds without touching the handle, so -7 remains.
    EXPECT_TRUE(textures.findModelTexture("", handle));
    EXPECT_EQ(handle, -7);
    ASSERT_TRUE(textures.findModelTexture("tex.bmp", handle));
    EXPECT_EQ(handle, fromOne);
    // Two finds plus one findModelTexture give three references, and the record keeps the first
    // folder and its red texel.
    EXPECT_EQ(textures.record(fromOne).refCount, 3);
    EXPECT_EQ(textures.record(fromOne).folder, "one\\");
    EXPECT_EQ(texel(fromOne, 0, 0), 0xFFFF0000u);

    EXPECT_FALSE(textures.findModelTexture("missing.bmp", handle));
    // A name that cannot be loaded makes findModelTexture return false and set the handle to -1.
    EXPECT_EQ(handle, -1);
}

TEST_F(TextureTableTest, TheFiftyFirstRecordFails) {
    // Writes one file more than the table holds, so the last name has no free record.
    for (int i = 0; i <= TextureTable::kRecordCount; ++i) {
        folder.write("t" + std::to_string(i) + ".bmp", plainPicture(static_cast<std::uint32_t>(i)));
    }
    for (int i = 0; i < TextureTable::kRecordCount; ++i) {
        ASSERT_EQ(textures.findOrLoadTexture("t" + std::to_string(i) + ".bmp"), i);
    }
    EXPECT_EQ(textures.findOrLoadTexture("t50.bmp"), -1);
    // A name already loaded is still found in a full table.
    EXPECT_EQ(textures.findOrLoadTexture("t7.bmp"), 7);
    textures.releaseTexture(3);
    // Releasing record 3 frees it, and the next new name takes that freed slot.
    EXPECT_EQ(textures.findOrLoadTexture("t50.bmp"), 3);
}

TEST_F(TextureTableTest, TheLastReferenceFreesTheRecord) {
    folder.write("tex.bmp", plainPicture(0x112233));
    const int index = textures.findOrLoadTexture("tex.bmp");
    textures.findOrLoadTexture("tex.bmp");
    textures.selectTexture(index);
    // The first release only drops the count from 2 to 1, so the surface and the selection stay.
    textures.releaseTexture(index);
    EXPECT_TRUE(textures.record(index).loaded());
    EXPECT_NE(textures.surface(index), nullptr);
    EXPECT_EQ(textures.currentTexture(), index);

    // The last release clears the record and its surface, and resets the current texture because
    // it was the selected one.
    textures.releaseTexture(index);
    const TEXTURE_RECORD& record = textures.record(index);
    EXPECT_FALSE(record.loaded());
    EXPECT_EQ(record.index, -1);
    EXPECT_EQ(record.fileName, "");
    EXPECT_EQ(record.refCount, 0);
    EXPECT_EQ(textures.surface(index), nullptr);
    EXPECT_EQ(textures.currentTexture(), -1);

    // One release too many, or of an index outside the table, changes nothing.
    textures.releaseTexture(index);
    // An extra release, or one past the table's end, leaves the count at 0.
    textures.releaseTexture(TextureTable::kRecordCount);
    EXPECT_EQ(textures.record(index).refCount, 0);
}

TEST_F(TextureTableTest, ReloadRebuildsEveryRecordFromItsFolder) {
    folder.write("one/a.bmp", plainPicture(0xAA0000));
    folder.write("two/b.bmp", plainPicture(0x00BB00));
    textures.setTextureFolder("one\\");
    const int a = textures.findOrLoadTexture("a.bmp");
    textures.setTextureFolder("two\\");
    const int b = textures.findOrLoadTexture("b.bmp");
    textures.findOrLoadTexture("b.bmp");

    // Drops the device surfaces but keeps every record, name and count.
    textures.releaseAllTextureSurfaces();
    EXPECT_EQ(textures.surface(a), nullptr);
    EXPECT_TRUE(textures.record(a).loaded());
    textures.setTextureFolder("");
    // Reloading uses each record's own folder, not the empty one just set, and leaves the table's
    // folder at "two\\", the folder of b.
    textures.reloadAllTextures();

    EXPECT_EQ(texel(a, 0, 0), 0xFFAA0000u);
    EXPECT_EQ(texel(b, 0, 0), 0xFF00BB00u);
    EXPECT_EQ(textures.record(a).refCount, 1);
    EXPECT_EQ(textures.record(b).refCount, 2);
    EXPECT_EQ(textures.textureFolder(), "two\\");
}

TEST_F(TextureTableTest, AFailedReloadDrawsUntextured) {
    folder.write("tex.bmp", plainPicture(0x112233));
    const int index = textures.findOrLoadTexture("tex.bmp");
    textures.releaseAllTextureSurfaces();
    // Removing the file makes the rebuild of this record fail.
    std::filesystem::remove("tex.bmp");
    textures.reloadAllTextures();

    EXPECT_TRUE(textures.record(index).loaded());
    EXPECT_EQ(textures.record(index).fileName, "tex.bmp");
    EXPECT_EQ(textures.surface(index), nullptr);
    textures.selectTexture(index);
    // A record without a surface cannot be selected, so nothing is textured while drawing.
    EXPECT_EQ(textures.currentTexture(), -1);
}

}  // namespace
}  // namespace render3d
