// The checks against collision shapes through the object manager, on the unit cube that spans y 0 to
// 1 (its normals outward): floors, walls, steps and slopes, which handles count as obstacles, the
// script's own segment test, and the world-space rejection that spares the turned test.

#include "model/hit_checks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "render3d/math/matrices.h"
#include "tests/model/object_fixtures.h"
#include "tests/support/test_cases.h"

namespace model {
namespace {

using test::recordFor;

struct Obstacle {
    D3DVECTOR position;
    D3DVECTOR rotation{};
    bool isObst = true;
    bool updated = true;
    const char* definition = "box";  // chara\box.cha has the collision cube, chara\bare.cha none
};

class HitChecksTest : public test::ObjectDisplayTest {
public:
    HitChecksTest() {
        writeOnePartModel("one", "tri1.x");
        folder.write("chara/box.cha", "MODEL:[one.mdl]BOX:[box.x]");
        folder.write("chara/bare.cha", "MODEL:[one.mdl]");
    }

    // Each obstacle loaded into the next handle from 0 and placed by its update.
    void place(const std::vector<Obstacle>& obstacles) {
        for (std::size_t i = 0; i < obstacles.size(); ++i) {
            const Obstacle& o = obstacles[i];
            PorigonRecord r = recordFor(static_cast<int>(i));
            ASSERT_TRUE(objects.load(r, std::string("chara\\") + o.definition + ".cha"));
            r.x = o.position.x, r.y = o.position.y, r.z = o.position.z;
            r.rx = o.rotation.x, r.ry = o.rotation.y, r.rz = o.rotation.z;
            r.isObst = o.isObst;
            if (o.updated) objects.update(r);
        }
    }
};

struct ObstacleCase {
    std::string name;
    std::vector<Obstacle> obstacles;
    D3DVECTOR from, to;
    std::int32_t result;
    D3DVECTOR end;
    std::int32_t mover = 10;  // the moving instance's handle
    std::int32_t exclude = -1;
};

void PrintTo(const ObstacleCase& c, std::ostream* out) {
    *out << c.name;
}

class ObstacleMoves : public HitChecksTest, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(ObstacleMoves, CorrectTheMove) {
    const ObstacleCase& c = GetParam();
    place(c.obstacles);
    PorigonRecord mover = recordFor(c.mover);
    mover.x = c.from.x, mover.y = c.from.y, mover.z = c.from.z;
    objects.update(mover);
    mover.x = c.to.x, mover.y = c.to.y, mover.z = c.to.z;
    EXPECT_EQ(objects.checkObst(mover, c.exclude, true), c.result);
    EXPECT_NEAR(mover.x, c.end.x, 1e-4f);
    EXPECT_NEAR(mover.y, c.end.y, 1e-4f);
    EXPECT_NEAR(mover.z, c.end.z, 1e-4f);
}

const Obstacle kCube{{0, 0, 0}};

// The slope is the cube's top turned 50 degrees about z (between the floor's 43 and the wall's 57):
// its plane is w · p = 1 with w = (-sin 50°, cos 50°, 0). Dropped onto at x = -0.8 the point lands
// 0.025 above it, then slides down the slope by half of the up vector turned half a turn about w
// (x by w.x w.y = -0.4924) and stands 0.025 above the plane there.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObstacleMoves,
    ::testing::Values(
        ObstacleCase{"DownOntoTheTop", {kCube}, {0, 2, 0}, {0, 0.5f, 0}, 1, {0, 1.025f, 0}},
        ObstacleCase{"SidewaysIntoAFace", {kCube}, {-2, 0.5f, 0}, {-0.3f, 0.5f, 0}, 3, {-0.65f, 0.5f, 0}},
        ObstacleCase{"AStepBelowTheMarginIsClimbed", {kCube}, {-0.6f, 1.01f, 0}, {0, 1.01f, 0}, 1, {0, 1.025f, 0}},
        ObstacleCase{"AHigherStepIsAWall", {kCube}, {-0.6f, 0.9f, 0}, {0, 0.9f, 0}, 3, {-0.65f, 0.9f, 0}},
        ObstacleCase{
            "ASlopeSlidesDown", {{{0, 0, 0}, {0, 0, 50}}}, {-0.8f, 3, 0}, {-0.8f, 0, 0}, 2, {-1.2924f, 0.0405f, 0}},
        ObstacleCase{"AboveTheTopNothingHappens", {kCube}, {0, 3, 0}, {0, 2, 0}, -1, {0, 2, 0}},
        ObstacleCase{"NotAnObstacle", {{{0, 0, 0}, {}, false}}, {0, 2, 0}, {0, 0.5f, 0}, -1, {0, 0.5f, 0}},
        ObstacleCase{"NotUpdated", {{{0, 0, 0}, {}, true, false}}, {0, 2, 0}, {0, 0.5f, 0}, -1, {0, 0.5f, 0}},
        ObstacleCase{"WithoutABox", {{{0, 0, 0}, {}, true, true, "bare"}}, {0, 2, 0}, {0, 0.5f, 0}, -1, {0, 0.5f, 0}},
        ObstacleCase{"Excluded", {kCube}, {0, 2, 0}, {0, 0.5f, 0}, -1, {0, 0.5f, 0}, 10, 0},
        ObstacleCase{"ItselfIsNoObstacle", {kCube}, {0, 2, 0}, {0, 0.5f, 0}, -1, {0, 0.5f, 0}, 0},
        // The upper cube lifts the point first; the lower one then meets the corrected move no more.
        ObstacleCase{"TheSecondObstacleSeesTheFirstsCorrection",
                     {{{0, 1, 0}}, kCube},
                     {0, 3, 0},
                     {0, 0.5f, 0},
                     1,
                     {0, 2.025f, 0}}),
    testing_support::NameField());

struct SegmentCase {
    std::string name;
    const char* definition;
    std::int32_t index;
    D3DVECTOR from, to;
    bool hit;
    D3DVECTOR point;  // the hit point afterwards
};

void PrintTo(const SegmentCase& c, std::ostream* out) {
    *out << c.name;
}

class ScriptSegments : public HitChecksTest, public ::testing::WithParamInterface<SegmentCase> {};

// The cube stands at (0, 0, 5), placed by its last update; the segment is tested with the margin 0.25.
TEST_P(ScriptSegments, CheckHit) {
    const SegmentCase& c = GetParam();
    place({{{0, 0, 5}, {}, true, true, c.definition}});
    PorigonRecord r = recordFor(c.index);
    r.hitX = r.hitY = r.hitZ = 9;
    EXPECT_EQ(objects.checkHit(r, c.from.x, c.from.y, c.from.z, c.to.x, c.to.y, c.to.z), c.hit);
    EXPECT_NEAR(r.hitX, c.point.x, 1e-4f);
    EXPECT_NEAR(r.hitY, c.point.y, 1e-4f);
    EXPECT_NEAR(r.hitZ, c.point.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptSegments,
    ::testing::Values(SegmentCase{"DownOntoTheTop", "box", 0, {0, 2, 5}, {0, 0.5f, 5}, true, {0, 1.25f, 5}},
                      SegmentCase{"Missing", "box", 0, {2, 2, 5}, {2, 0.5f, 5}, false, {9, 9, 9}},
                      SegmentCase{"WithoutABox", "bare", 0, {0, 2, 5}, {0, 0.5f, 5}, false, {9, 9, 9}},
                      SegmentCase{"AHandleWithoutAModel", "box", 1, {0, 2, 5}, {0, 0.5f, 5}, false, {9, 9, 9}},
                      SegmentCase{"AnIndexOutsideTheTable", "box", 700, {0, 2, 5}, {0, 0.5f, 5}, false, {9, 9, 9}}),
    testing_support::NameField());

// Whenever the world-space rejection answers, the turned test would not have met the shape either:
// random placements of a cube and of a thin spike, with short and long segments around them.
TEST_F(HitChecksTest, TheWorldRejectionNeverHidesAHit) {
    folder.write("chara/spike.x", test::meshOf({{0, 0, 0}, {0.05f, 0, 0}, {0, 0.05f, 0}, {0.02f, 0.02f, 3}},
                                               {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}}));
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int rejected = 0, hits = 0;
    for (const char* mesh : {"chara/box.x", "chara/spike.x"}) {
        HitShape shape;
        ASSERT_TRUE(loadHitShape(shape, mesh, 1.5f));
        shape.offset = {0.3f, -0.2f, 0.1f};
        for (int trial = 0; trial < 20000; ++trial) {
            const D3DVECTOR position{unit(random) * 50, unit(random) * 50, unit(random) * 50};
            const float reach = trial % 2 == 0 ? 0.2f : 5.0f;
            const float spread = trial % 4 < 2 ? 2.5f : 8.0f;
            const D3DVECTOR a{position.x + unit(random) * spread, position.y + unit(random) * spread,
                              position.z + unit(random) * spread};
            const D3DVECTOR b{a.x + unit(random) * reach, a.y + unit(random) * reach, a.z + unit(random) * reach};
            const float e = 0.025f * (1 + unit(random));
            shape.position = position;
            shape.rotation =
                render3d::multiplyMatrix(render3d::multiplyMatrix(render3d::buildRotationY(unit(random) * 4),
                                                                  render3d::buildRotationX(unit(random) * 4)),
                                         render3d::buildRotationZ(unit(random) * 4));
            D3DVECTOR p = a, q = b;
            const bool hit = segmentHitsShape(shape, p, q, e);
            hits += hit;
            if (segmentFarFromShape(shape, position, a, b, e)) {
                ++rejected;
                EXPECT_FALSE(hit) << mesh << " trial " << trial;
            }
        }
    }
    EXPECT_GT(rejected, 5000);
    EXPECT_GT(hits, 500);
}

}  // namespace
}  // namespace model
