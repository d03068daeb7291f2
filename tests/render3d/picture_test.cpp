#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render3d/picture_queue.h"
#include "render3d/texture_slots.h"
#include "tests/render3d/texture_test_support.h"

namespace render3d {
namespace {

constexpr std::uint32_t kBackground = 0x00102030;
constexpr std::uint32_t kWhite = 0x00FFFFFF;
// Colours of the committed fixtures.
constexpr std::uint32_t kQuadrantRed = 0x00DC2828;
constexpr std::uint32_t kLeafOrange = 0x00F0A028;

const char kQuadrants[] = "textures\\quadrants.bmp";
const char kLeaf[] = "textures\\leaf.bmp";

class PictureTest : public ::testing::Test {
protected:
    explicit PictureTest(int width = 96, int height = 96) : target(width, height, kBackground) {}

    // A whole texture drawn untinted, its top-left corner at (x, y).
    void queueWhole(std::int32_t slot, int x, int y, int size, int texels) {
        pictures.drawTextureFirst(slot, x, y, size, size, 0, 0, 0, texels, texels, 1, 1, 1, 1, 0, 0);
    }
    void draw(std::int32_t last = 0) { pictures.drawPictures(last, slots, target.textures, target.canvas.device()); }
    std::uint32_t pixel(int x, int y) const { return target.canvas.pixel(x, y); }

    test::TexturedCanvas target;
    TextureSlots slots{target.textures};
    PictureQueue pictures;
};

TEST_F(PictureTest, RotatesAboutThePivotClockwise) {
    ASSERT_TRUE(slots.loadTexture(0, kQuadrants));
    pictures.drawTextureFirst(0, 48, 48, 60, 30, 90, 0, 0, 4, 2, 1, 1, 1, 1, 0.5f, 0.5f);
    draw();

    // 60 × 30 turned a quarter: 30 wide, 60 high, centred on (48, 48).
    int left = 96, right = -1, top = 96, bottom = -1;
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 96; ++x) {
            if (pixel(x, y) == kBackground) continue;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    EXPECT_EQ(left, 33);
    EXPECT_EQ(right, 62);
    EXPECT_EQ(top, 18);
    EXPECT_EQ(bottom, 77);
    // The texture's top-left quadrant went to the top right.
    EXPECT_EQ(pixel(58, 22), kQuadrantRed);
}

class ScreenSizedPictureTest : public PictureTest {
protected:
    ScreenSizedPictureTest() : PictureTest(160, 120) {}
};

// 100 × 50 with its pivot in the middle, turned 90 degrees at the centre of the canvas. Pixel centres
// lie at whole coordinates, so the leftmost column samples the texture's bottom edge, v = 1, which
// wraps to the top row: a thin line of the top row's colours, as Direct3D draws it.
TEST_F(ScreenSizedPictureTest, RotatedNinetyDegreesMatchesGolden) {
    ASSERT_TRUE(slots.loadTexture(0, kQuadrants));
    pictures.drawTextureFirst(0, 80, 60, 100, 50, 90, 0, 0, 4, 2, 1, 1, 1, 1, 0.5f, 0.5f);
    draw();
    expectMatchesGolden(target.canvas, "picture_rotated_90");
}

// Black companion texels are not drawn, grey ones blend half, white ones cover the background.
TEST_F(PictureTest, AlphaCompanionOverBackgroundMatchesGolden) {
    ASSERT_TRUE(slots.loadTexture(5, kLeaf));
    queueWhole(5, 16, 16, 64, 4);
    draw();
    EXPECT_EQ(pixel(20, 20), kBackground);
    EXPECT_EQ(pixel(47, 47), kLeafOrange);
    expectMatchesGolden(target.canvas, "picture_alpha_companion");
}

TEST_F(PictureTest, SlotsShareRecordsAndUnloadOnlyTheirOwn) {
    ASSERT_TRUE(slots.loadTexture(1, kLeaf));
    ASSERT_TRUE(slots.loadTexture(2, kLeaf));
    const int record = slots.recordOf(1);
    EXPECT_EQ(slots.recordOf(2), record);
    EXPECT_EQ(target.textures.record(record).refCount, 2);

    slots.unloadTexture(1);
    EXPECT_EQ(slots.recordOf(1), -1);
    EXPECT_EQ(target.textures.record(record).refCount, 1);
    queueWhole(2, 16, 16, 64, 4);
    draw();
    EXPECT_EQ(pixel(47, 47), kLeafOrange);
}

TEST_F(PictureTest, LoadingIntoAFullSlotReleasesItFirst) {
    ASSERT_TRUE(slots.loadTexture(3, kLeaf));
    ASSERT_TRUE(slots.loadTexture(3, kLeaf));
    const int leaf = slots.recordOf(3);
    EXPECT_EQ(target.textures.record(leaf).refCount, 1);

    // The leaf had no other holder: its record is free again and takes the new texture.
    ASSERT_TRUE(slots.loadTexture(3, kQuadrants));
    EXPECT_EQ(slots.recordOf(3), leaf);
    EXPECT_EQ(target.textures.record(leaf).fileName, kQuadrants);
}

TEST_F(PictureTest, LoadTextureFailures) {
    EXPECT_FALSE(slots.loadTexture(-1, kLeaf));
    EXPECT_FALSE(slots.loadTexture(TextureSlots::kSlotCount, kLeaf));
    ASSERT_TRUE(slots.loadTexture(4, kLeaf));
    EXPECT_FALSE(slots.loadTexture(4, "textures\\missing.bmp"));
    EXPECT_EQ(slots.recordOf(4), -1);
    EXPECT_FALSE(target.textures.record(0).loaded());
    EXPECT_EQ(target.surfaceFailures, 0);
    // Unloading empty or impossible slots does nothing.
    slots.unloadTexture(4);
    slots.unloadTexture(-3);
}

TEST_F(PictureTest, PicturesWithoutTextureShowTheirColour) {
    ASSERT_TRUE(slots.loadTexture(9, kLeaf));
    slots.unloadTexture(9);
    for (std::int32_t slot : {-5, 9, 150}) {
        pictures.drawTextureFirst(slot, 10, 10, 8, 8, 0, 0, 0, 4, 4, 0, 1, 0, 1, 0, 0);
        draw();
        EXPECT_EQ(pixel(13, 13), 0x0000FF00u) << slot;
        pictures.clear();
    }
}

TEST_F(PictureTest, EachPassDrawsItsOwnPictures) {
    pictures.drawTextureFirst(-1, 0, 0, 4, 4, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0);
    pictures.drawTextureLast(-1, 8, 0, 4, 4, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0);
    draw(1);
    EXPECT_EQ(pixel(1, 1), kBackground);
    EXPECT_EQ(pixel(9, 1), 0x000000FFu);
    draw(0);
    EXPECT_EQ(pixel(1, 1), 0x00FF0000u);
}

class QueueLimitTest : public PictureTest {
protected:
    QueueLimitTest() : PictureTest(PictureQueue::kCapacity + 1, 1) {}
};

TEST_F(QueueLimitTest, TheHundredAndFirstPictureIsDropped) {
    for (int i = 0; i <= PictureQueue::kCapacity; ++i) {
        pictures.drawTextureFirst(-1, i, 0, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0);
    }
    EXPECT_EQ(pictures.pictureCount(), PictureQueue::kCapacity);
    draw();
    EXPECT_EQ(pixel(PictureQueue::kCapacity - 1, 0), kWhite);
    EXPECT_EQ(pixel(PictureQueue::kCapacity, 0), kBackground);
}

TEST_F(PictureTest, ClearingTheSlotsReleasesTexturesAndDropsPictures) {
    ASSERT_TRUE(slots.loadTexture(0, kLeaf));
    ASSERT_TRUE(slots.loadTexture(99, kQuadrants));
    const int leaf = slots.recordOf(0);
    target.textures.findOrLoadTexture(kLeaf);  // a model's reference survives the scene change
    queueWhole(0, 16, 16, 64, 4);

    slots.clearTextureSlots(pictures);
    EXPECT_EQ(slots.recordOf(0), -1);
    EXPECT_EQ(slots.recordOf(99), -1);
    EXPECT_EQ(target.textures.record(leaf).refCount, 1);
    EXPECT_EQ(pictures.pictureCount(), 0);
}

struct ColourCase {
    float r, g, b, a;
    std::uint32_t expected;
};

TEST(PictureColour, TruncatesEachComponentWithinItsChannel) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const ColourCase cases[] = {
        {1, 0.5f, 0.25f, 1, 0xFFFF7F3F},
        {0, 0, 0, 0.5f, 0x7F000000},
        {2, -1, nan, 1, 0xFFFF0000},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "colour " << c.r << ", " << c.g << ", " << c.b << ", alpha " << c.a);
        EXPECT_EQ(pictureColour(c.r, c.g, c.b, c.a), c.expected);
    }
}

}  // namespace
}  // namespace render3d
