/*
 * Exercises Surface's software pixel operations: fill, blit with and without a source colour key,
 * clipping, lock and unlock, and the lost state. Pixels are 0x00RRGGBB and a new surface starts
 * all zero, which the tests treat as the untouched value. Lock, lose and restore change what fill,
 * blit and a second lock will accept, so several tests depend on the order of these calls.
 */
#include "platform/video/surface.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr Pixel kRed = 0x00FF0000;
constexpr Pixel kBlue = 0x000000FF;
constexpr Pixel kKey = 0x0000FF00;

// A 4 × 4 source: green border (the key colour) around a 2 × 2 red middle.
Surface keyedSprite() {
    Surface sprite(4, 4);
    sprite.fill(sprite.bounds(), kKey);
    sprite.fill({1, 1, 3, 3}, kRed);
    // Keyed blits from this sprite skip every pixel equal to green.
    sprite.setSourceColourKey(kKey);
    return sprite;
}

TEST(SurfaceTest, FillPaintsOnlyTheRectangle) {
    Surface surface(4, 3);
    ASSERT_TRUE(surface.fill({1, 1, 3, 2}, kBlue));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Right and bottom are exclusive: {1, 1, 3, 2} covers x = 1 and 2 on row 1 only.
            const bool inside = x >= 1 && x < 3 && y == 1;
            EXPECT_EQ(surface.pixel(x, y), inside ? kBlue : 0u) << x << "," << y;
        }
    }
}

TEST(SurfaceTest, KeyedBlitSkipsKeyPixelsAndPlainBlitCopiesThem) {
    const Surface sprite = keyedSprite();
    Surface keyed(4, 4);
    keyed.fill(keyed.bounds(), kBlue);
    ASSERT_TRUE(keyed.blit(0, 0, sprite, sprite.bounds(), true));
    EXPECT_EQ(keyed.pixel(0, 0), kBlue);
    EXPECT_EQ(keyed.pixel(1, 1), kRed);

    Surface plain(4, 4);
    ASSERT_TRUE(plain.blit(0, 0, sprite, sprite.bounds(), false));
    EXPECT_EQ(plain.pixel(0, 0), kKey);
}

TEST(SurfaceTest, KeyIgnoresTheUnusedTopByte) {
    Surface sprite(1, 1);
    // Only the low 24 bits are matched against the key, so a keyed pixel with 0xFF in its top byte
    // is still skipped.
    sprite.fill(sprite.bounds(), 0xFF000000 | kKey);
    sprite.setSourceColourKey(kKey);
    Surface target(1, 1);
    target.fill(target.bounds(), kBlue);
    target.blit(0, 0, sprite, sprite.bounds(), true);
    EXPECT_EQ(target.pixel(0, 0), kBlue);
}

TEST(SurfaceTest, BlitIsClippedToTheClipRectangleAndBothSurfaces) {
    Surface source(4, 4);
    source.fill(source.bounds(), kRed);
    Surface target(6, 6);
    target.setClipRect(Rect{2, 2, 6, 6});
    // Half of the source lies left of the target, a source rectangle reaching past its surface.
    ASSERT_TRUE(target.blit(-1, 1, source, {0, 0, 8, 8}, false));
    // Row 0 lies above the clip rectangle, yet fill still reports success while it paints nothing.
    ASSERT_TRUE(target.fill({0, 0, 6, 1}, kBlue));
    int painted = 0;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            const Pixel expected = (x >= 2 && x < 3 && y >= 2 && y < 5) ? kRed : 0u;
            EXPECT_EQ(target.pixel(x, y), expected) << x << "," << y;
            painted += target.pixel(x, y) != 0;
        }
    }
    EXPECT_EQ(painted, 3);  // the fill of row 0 lay wholly outside the clip rectangle
}

TEST(SurfaceTest, BlitWithinOneSurfaceReadsTheOldPixels) {
    Surface surface(4, 1);
    surface.fill({0, 0, 1, 1}, kRed);
    surface.fill({1, 0, 2, 1}, kBlue);
    // Source and target overlap: x 0..2 is copied to x 1..3. The copy must read the old pixels, as
    // though from a snapshot; copying forward in place would spread red along the whole row.
    ASSERT_TRUE(surface.blit(1, 0, surface, {0, 0, 3, 1}, false));
    EXPECT_EQ(surface.pixel(1, 0), kRed);
    EXPECT_EQ(surface.pixel(2, 0), kBlue);
}

TEST(SurfaceTest, LockGivesPixelsAndPitchAndRefusesASecondLock) {
    Surface surface(3, 2);
    auto locked = surface.lock();
    ASSERT_TRUE(locked.has_value());
    // Pitch is bytes per row: 3 pixels × 4 bytes = 12.
    EXPECT_EQ(locked->pitch, 12);
    // Writes pixel (2, 1) through the locked memory: one pitch down, then the third Pixel along.
    reinterpret_cast<Pixel*>(locked->bits + locked->pitch)[2] = kRed;
    EXPECT_FALSE(surface.lock().has_value());
    // While the lock is held, fill is refused as well.
    EXPECT_FALSE(surface.fill(surface.bounds(), kBlue));
    surface.unlock();
    EXPECT_EQ(surface.pixel(2, 1), kRed);
    EXPECT_TRUE(surface.lock().has_value());
}

TEST(SurfaceTest, LostSurfaceRefusesWorkUntilRestoredCleared) {
    Surface surface(2, 2);
    Surface other(2, 2);
    surface.fill(surface.bounds(), kRed);
    surface.lose();
    EXPECT_TRUE(surface.isLost());
    EXPECT_FALSE(surface.lock().has_value());
    EXPECT_FALSE(surface.fill(surface.bounds(), kBlue));
    EXPECT_FALSE(other.blit(0, 0, surface, surface.bounds(), false));
    surface.restore();
    EXPECT_FALSE(surface.isLost());
    // A restored surface comes back cleared: the red filled before lose is gone.
    EXPECT_EQ(surface.pixel(0, 0), 0u);
    EXPECT_TRUE(surface.fill(surface.bounds(), kBlue));
}

}  // namespace
}  // namespace platform
