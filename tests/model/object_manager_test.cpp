// The object manager as scripts drive it: loads sharing slots, unloads, the draw lists, animation
// frame counts, updates and obstacles, turning to the camera, and what clearing and the end of the
// display leave behind.

#include "model/object_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/model/object_fixtures.h"
#include "tests/support/test_cases.h"

namespace model {
namespace {

using test::recordFor;

// chara\one.cha: a one-triangle textured model with the collision cube and a set of 20 frames.
class ObjectManagerTest : public test::ObjectDisplayTest {
public:
    // one.mdl shows tri1.x; walk.anm has no tracks and 20 frames and is set 0 of one.cha.
    ObjectManagerTest() {
        writeOnePartModel("one", "tri1.x");
        folder.write("chara/walk.anm", test::animeFile("one.mdl", "", 20));
        folder.write("chara/one.cha", "MODEL:[one.mdl]BOX:[box.x]ANIME:[0,walk.anm]");
    }
};

struct ManagerCase {
    std::string name;
    std::function<void(ObjectManagerTest&)> run;
};

// gtest prints a case by its name, so failures name the table row.
void PrintTo(const ManagerCase& c, std::ostream* out) {
    *out << c.name;
}

const ManagerCase kManagerCases[] = {
    {"TwoHandlesShareOneSlotUntilTheLastUnload",
     [](ObjectManagerTest& t) {
         // Handles 3 and 7 load the same definition, so the second load finds the first slot by
         // its key and only raises refCount to 2.
         PorigonRecord a = recordFor(3), b = recordFor(7);
         ASSERT_TRUE(t.objects.load(a, "chara\\one.cha"));
         ASSERT_TRUE(t.objects.load(b, "chara\\one.cha"));
         EXPECT_EQ(t.objects.handles()[3].slot, 0);
         EXPECT_EQ(t.objects.handles()[7].slot, 0);
         EXPECT_EQ(t.objects.slots()[0].refCount, 2);
         t.objects.unload(a);
         EXPECT_EQ(t.objects.slots()[0].refCount, 1);
         EXPECT_TRUE(t.objects.slots()[0].object.loaded);
         EXPECT_EQ(t.objects.handles()[3].slot, 0) << "a shared model leaves the handle attached";
         // The last reference frees the slot and clears its key; only handle 7 is detached, handle
         // 3 still points at slot 0.
         t.objects.unload(b);
         EXPECT_FALSE(t.objects.slots()[0].object.loaded);
         EXPECT_EQ(t.objects.slots()[0].key[0], '\0');
         EXPECT_EQ(t.objects.handles()[7].slot, -1);
         EXPECT_EQ(t.objects.handles()[3].slot, 0) << "only the last unloading handle is detached";
     }},
    {"TheFiftyFirstDefinitionFindsNoSlot",
     [](ObjectManagerTest& t) {
         // Each handle loads a different path so none can share; the loop runs one past kSlotCount
         // and only that last load finds no free slot.
         for (int i = 0; i <= kSlotCount; ++i) {
             t.folder.write("chara/d" + std::to_string(i) + ".cha", "MODEL:[one.mdl]");
             PorigonRecord r = recordFor(i);
             EXPECT_EQ(t.objects.load(r, "chara\\d" + std::to_string(i) + ".cha"), i < kSlotCount) << i;
         }
         EXPECT_EQ(t.objects.handles()[kSlotCount].slot, -1);
     }},
    {"AFailedLoadLeavesTheSlotFreeAndTheHandleAsItWas",
     [](ObjectManagerTest& t) {
         PorigonRecord r = recordFor(0);
         ASSERT_TRUE(t.objects.load(r, "chara\\one.cha"));
         // The second load fails, so handle 0 keeps slot 0 and slot 1 keeps an empty key.
         EXPECT_FALSE(t.objects.load(r, "chara\\missing.cha"));
         EXPECT_EQ(t.objects.handles()[0].slot, 0);
         EXPECT_EQ(t.objects.slots()[1].key[0], '\0');
     }},
    {"NoPathIndexOrOverlongPathLoads",
     [](ObjectManagerTest& t) {
         // Handles 600 and -1 lie outside the handle table.
         PorigonRecord r = recordFor(0), far = recordFor(600), none = recordFor(-1);
         EXPECT_FALSE(t.objects.load(far, "chara\\one.cha"));
         EXPECT_FALSE(t.objects.load(none, "chara\\one.cha"));
         // An empty path names no model: it must not count a free slot as loaded.
         EXPECT_FALSE(t.objects.load(r, ""));
         EXPECT_EQ(t.objects.slots()[0].refCount, 0);
         // A key holds 256 bytes; a longer path could never be found again.
         EXPECT_FALSE(t.objects.load(r, std::string(257, 'a')));
         EXPECT_EQ(t.objects.handles()[0].slot, -1);
     }},
    {"MaxAnimeFrameOfASet",
     [](ObjectManagerTest& t) {
         // Handle 700 is outside the table; handle 6 is in it but never loaded.
         PorigonRecord r = recordFor(5), far = recordFor(700), empty = recordFor(6);
         ASSERT_TRUE(t.objects.load(r, "chara\\one.cha"));
         // Set 0 gives its 20 frames; a set that was not named or lies past the sets gives 0,
         // while a negative set, a handle outside the table or one with no model gives -1.
         EXPECT_EQ(t.objects.getMaxAnimeFrame(r, 0), 20.0f);
         EXPECT_EQ(t.objects.getMaxAnimeFrame(r, 1), 0.0f);   // a set no definition named
         EXPECT_EQ(t.objects.getMaxAnimeFrame(r, 30), 0.0f);  // beyond the sets
         EXPECT_EQ(t.objects.getMaxAnimeFrame(r, -1), -1.0f);
         EXPECT_EQ(t.objects.getMaxAnimeFrame(far, 0), -1.0f);
         EXPECT_EQ(t.objects.getMaxAnimeFrame(empty, 0), -1.0f);
     }},
    {"AFullListDropsWhatComesAfter",
     [](ObjectManagerTest& t) {
         const PorigonRecord r = recordFor(0);
         // Handle 0 has no model, yet each draw is still queued; the 601st draw is dropped at 600
         // entries.
         for (int i = 0; i < 601; ++i) t.objects.draw(r);
         EXPECT_EQ(t.objects.opaqueList().count, 600);
         EXPECT_EQ(t.objects.alphaList().count, 0);
     }},
    {"AnOverrideColourGoesToTheAlphaList",
     [](ObjectManagerTest& t) {
         // Handle 4 has no model; the override colour alone sends the entry to the alpha list, and
         // it is not measured before the passes, so its distance stays 0.
         PorigonRecord r = recordFor(4);
         r.isSetColor = true;
         r.isMask = true;
         r.colorR = 0.5f;
         t.objects.draw(r);
         ASSERT_EQ(t.objects.alphaList().count, 1);
         EXPECT_EQ(t.objects.opaqueList().count, 0);
         const DrawEntry& entry = t.objects.alphaList().entries[0];
         EXPECT_EQ(entry.handle, 4);
         EXPECT_EQ(entry.isMask, 1);
         EXPECT_EQ(entry.isSetColor, 1.0f);
         EXPECT_EQ(entry.colorR, 0.5f);
         EXPECT_EQ(entry.distance, 0.0f);
     }},
    {"UpdateKeepsThePreviousPlacementAndMovesOnlyALoadedHandle",
     [](ObjectManagerTest& t) {
         PorigonRecord empty = recordFor(2), r = recordFor(1);
         empty.x = 4;
         // Without a model, update still copies x into previousX but leaves the handle not
         // updated.
         t.objects.update(empty);
         EXPECT_EQ(empty.previousX, 4.0f);
         EXPECT_FALSE(t.objects.handles()[2].updated);
         ASSERT_TRUE(t.objects.load(r, "chara\\one.cha"));
         r.x = 1, r.ry = 90, r.isObst = false;
         t.objects.update(r);
         const ObjectHandle& handle = t.objects.handles()[1];
         EXPECT_TRUE(handle.updated);
         EXPECT_EQ(handle.x, 1.0f);
         EXPECT_EQ(handle.ry, 90.0f);
         EXPECT_FALSE(handle.isObst);
         // Loading the same path again on the same handle clears updated, so the handle is no
         // obstacle until its next update.
         ASSERT_TRUE(t.objects.load(r, "chara\\one.cha"));
         EXPECT_FALSE(handle.updated) << "a load makes the handle wait for its update again";
     }},
    {"AnObjectIsNoObstacleUntilItsUpdate",
     [](ObjectManagerTest& t) {
         PorigonRecord obstacle = recordFor(0), mover = recordFor(1);
         ASSERT_TRUE(t.objects.load(obstacle, "chara\\one.cha"));
         // The mover comes down from y 2 to 0.5 into the obstacle's place; it stays at 0.5 and
         // gets -1 until the obstacle's update, then gets 1 and is raised to 1.025.
         mover.previousY = 2, mover.y = 0.5f;
         EXPECT_EQ(t.objects.checkObst(mover, -1, false), -1);
         EXPECT_EQ(mover.y, 0.5f);
         t.objects.update(obstacle);
         EXPECT_EQ(t.objects.checkObst(mover, -1, false), 1);
         EXPECT_FLOAT_EQ(mover.y, 1.025f);
     }},
    {"LookAtCameraTurnsTowardsTheCamera",
     [](ObjectManagerTest&) {
         PorigonRecord r = recordFor(0);
         r.z = 10, r.rz = 33;
         // From z 10 facing a camera at the origin the record turns to ry 180 with rx 360 rather
         // than 0; rz is kept.
         lookAtCamera(r, {0, 0, 0});
         EXPECT_FLOAT_EQ(r.ry, 180.0f);
         EXPECT_FLOAT_EQ(r.rx, 360.0f);
         EXPECT_EQ(r.rz, 33.0f);
     }},
    {"ClearingDetachesEveryHandleAndGivesTexturesBack",
     [](ObjectManagerTest& t) {
         PorigonRecord r = recordFor(9);
         ASSERT_TRUE(t.objects.load(r, "chara\\one.cha"));
         t.objects.update(r);
         // The texture of part 0 is read before clearing, so the check below can find its table
         // record released.
         const std::int32_t texture = t.slotOf(r).object.tree.parts[0].mesh.textureHandle;
         ASSERT_GE(texture, 0);
         t.objects.clearObjects();
         EXPECT_EQ(t.objects.handles()[9].slot, -1);
         EXPECT_FALSE(t.objects.handles()[9].updated);
         EXPECT_FALSE(t.objects.slots()[0].object.loaded);
         EXPECT_EQ(t.objects.slots()[0].refCount, 0);
         EXPECT_FALSE(t.display->textureTable().record(texture).loaded());
     }},
};

class ManagerBehaviour : public ObjectManagerTest, public ::testing::WithParamInterface<ManagerCase> {};

TEST_P(ManagerBehaviour, AsScriptsSeeIt) {
    GetParam().run(*this);
}

INSTANTIATE_TEST_SUITE_P(Cases, ManagerBehaviour, ::testing::ValuesIn(kManagerCases), testing_support::NameField());

// Objects still loaded when the display goes (the board model lives until the manager does) give
// nothing back into its freed texture table; the sanitizer build sees any such write.
TEST_F(ObjectManagerTest, ModelsOutlivingTheDisplayLeaveItsTableAlone) {
    PorigonRecord r = recordFor(0);
    ASSERT_TRUE(objects.load(r, "chara\\one.cha"));
    ASSERT_TRUE(loadDefinition(objects.boardModel(), "chara\\one.cha"));
    EXPECT_GE(objects.boardModel().tree.parts[0].mesh.textureHandle, 0);
    objects.detachDisplay();
    display.reset();
    objects.clearObjects();
    EXPECT_FALSE(objects.slots()[0].object.loaded);
    // The board model goes with the manager, after the test.
}

}  // namespace
}  // namespace model
