// Picking among loaded objects: the hit nearest the ray's start wins whatever the handle order, what
// it reports of the hit, and what it never hits.

#include "model/picking.h"

#include <gtest/gtest.h>

#include "tests/model/object_fixtures.h"
#include "tests/support/test_cases.h"

namespace model {
namespace {

class PickingTest : public test::ObjectDisplayTest {
public:
    PickingTest() {
        writeOnePartModel("tri", "tri1.x");
        folder.write("chara/crate.cha", "MODEL:[tri.mdl]BOX:[box.x]");
        folder.write("chara/ghost.cha", "MODEL:[tri.mdl]");
    }

    // Handle `index` loads `definition` and stands at (x, y, z).
    void place(int index, const std::string& definition, float x, float y, float z) {
        PorigonRecord record = test::recordFor(index);
        ASSERT_TRUE(objects.load(record, "chara\\" + definition));
        record.x = x, record.y = y, record.z = z;
        objects.update(record);
    }

    ObjectPick pick(const D3DVECTOR& nearPoint, const D3DVECTOR& farPoint, const D3DVECTOR& camera) {
        return pickObject(objects.handles(), objects.slots(), nearPoint, farPoint, camera);
    }
};

struct NearerCase {
    std::string name;
    int nearHandle, farHandle;
};

class NearerObject : public PickingTest, public ::testing::WithParamInterface<NearerCase> {};

// Unit cubes (y 0 … 1) 5 and 8 along a ray down +Z at height 0.5 from z 0: the nearer one's front
// face is met at z 4.5.
TEST_P(NearerObject, WinsWhateverTheOrder) {
    place(GetParam().nearHandle, "crate.cha", 0, 0, 5);
    place(GetParam().farHandle, "crate.cha", 0, 0, 8);
    const ObjectPick found = pick({0, 0.5f, 0}, {0, 0.5f, 1000}, {0, 0.5f, -2});
    EXPECT_EQ(found.handle, GetParam().nearHandle);
    EXPECT_FLOAT_EQ(found.offset.x, 0);
    EXPECT_FLOAT_EQ(found.offset.y, -0.5f);
    EXPECT_FLOAT_EQ(found.offset.z, 0.5f);
    EXPECT_FLOAT_EQ(found.distance, 6.5f);
}

INSTANTIATE_TEST_SUITE_P(Orders, NearerObject,
                         ::testing::Values(NearerCase{"NearerFirst", 3, 7}, NearerCase{"NearerLast", 7, 3}),
                         testing_support::NameField());

TEST_F(PickingTest, EqualHitsKeepTheLowerHandle) {
    place(9, "crate.cha", 0, 0, 5);
    place(4, "crate.cha", 0, 0, 5);
    EXPECT_EQ(pick({0, 0.5f, 0}, {0, 0.5f, 1000}, {}).handle, 4);
}

// A model without a collision shape, and a ray that passes beside a shape, hit nothing.
TEST_F(PickingTest, NothingHitLeavesTheEmptyResult) {
    place(0, "ghost.cha", 0, 0, 5);
    place(1, "crate.cha", 3, 0, 5);
    const ObjectPick found = pick({0, 0.5f, 0}, {0, 0.5f, 1000}, {});
    EXPECT_EQ(found.handle, -1);
    EXPECT_EQ(found.offset.x, 0);
    EXPECT_EQ(found.offset.y, 0);
    EXPECT_EQ(found.offset.z, 0);
    EXPECT_EQ(found.distance, 1000);
}

// Picking turns a shape by RotX × RotY × RotZ: a crate turned 90 degrees about X and then about Y
// lies along X afterwards only in that order.
TEST_F(PickingTest, TurnsShapesXThenYThenZ) {
    folder.write("chara/rod.x", test::meshOf({{-0.1f, 0, -0.1f},
                                              {0.1f, 0, -0.1f},
                                              {0.1f, 2, -0.1f},
                                              {-0.1f, 2, -0.1f},
                                              {-0.1f, 0, 0.1f},
                                              {0.1f, 0, 0.1f},
                                              {0.1f, 2, 0.1f},
                                              {-0.1f, 2, 0.1f}},
                                             test::kCubeFaces));
    folder.write("chara/rod.cha", "MODEL:[tri.mdl]BOX:[rod.x]");
    PorigonRecord rod = test::recordFor(0);
    ASSERT_TRUE(objects.load(rod, "chara\\rod.cha"));
    rod.rx = 90;  // the rod, up +Y, now points along +Z …
    rod.ry = 90;  // … and then along +X
    objects.update(rod);
    // A ray down -Y through x 1.5 meets it; through z 1.5, where RotY × RotX would leave it, it does not.
    EXPECT_EQ(pick({1.5f, 5, 0}, {1.5f, -5, 0}, {}).handle, 0);
    EXPECT_EQ(pick({0, 5, 1.5f}, {0, -5, 1.5f}, {}).handle, -1);
}

}  // namespace
}  // namespace model
