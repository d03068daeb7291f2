// Model drawing through a recording device: the order of the passes, how entries pose their models
// (animation frames, whole-degree angles, scale, joints), the colour and outline ways, children
// lists that loop, and a golden picture of a posed model drawn the three ways.

#include "model/object_passes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>

#include "render3d/math/matrices.h"
#include "render3d/math/scalars.h"
#include "tests/model/object_fixtures.h"
#include "tests/support/golden_image.h"
#include "tests/support/test_cases.h"

namespace model {
namespace {

using test::encoded;
using test::partFileText;
using test::PartSpec;
using test::recordFor;

// A quiet NaN for the frame and angle cases.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class ObjectPassesTest : public test::ObjectDisplayTest {
public:
    // m1, m2 and m3 show 1, 2 and 3 triangles; the journal writes each as three vertices, so they
    // appear as triangles 3, 6 and 9.
    ObjectPassesTest() {
        for (int n = 1; n <= 3; ++n) {
            const std::string name = "m" + std::to_string(n);
            writeOnePartModel(name, "tri" + std::to_string(n) + ".x");
            folder.write("chara/" + name + ".cha", "MODEL:[" + name + ".mdl]");
        }
    }

    // Draws what was queued, then empties the lists as the frame does; the journal holds only the
    // passes' device calls.
    void drawPasses(const D3DVECTOR& camera = {}) {
        // The journal is emptied first, so loads and earlier calls do not appear among the passes'
        // calls.
        journal.clear();
        objects.drawObjectPasses(camera);
        objects.clearDrawLists();
    }

    std::vector<std::string> drawnTriangles() const {
        std::vector<std::string> drawn;
        std::copy_if(journal.begin(), journal.end(), std::back_inserter(drawn),
                     [](const std::string& entry) { return entry.starts_with("triangles"); });
        return drawn;
    }
};

struct OrderCase {
    std::string name;
    bool alpha;
    std::vector<std::string> drawn;
};

class PassOrder : public ObjectPassesTest, public ::testing::WithParamInterface<OrderCase> {};

// Models of 1, 2 and 3 triangles at distances 5, 1 and 3 from the camera.
TEST_P(PassOrder, SortsByDistance) {
    const float distances[] = {5, 1, 3};
    for (int i = 0; i < 3; ++i) {
        PorigonRecord r = loaded(i, "m" + std::to_string(i + 1), "MODEL:[m" + std::to_string(i + 1) + ".mdl]");
        r.x = 2, r.y = 3, r.z = 4 + distances[i];
        r.isAlpha = GetParam().alpha;
        objects.draw(r);
    }
    const DrawList& list = GetParam().alpha ? objects.alphaList() : objects.opaqueList();
    drawPasses({2, 3, 4});
    EXPECT_EQ(drawnTriangles(), GetParam().drawn);
    // The entries keep the order they were queued in, so the drawing order is not made by
    // rearranging the list.
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(list.entries[i].distance, distances[i]);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, PassOrder,
    ::testing::Values(OrderCase{"OpaqueNearestFirst", false, {"triangles 6", "triangles 9", "triangles 3"}},
                      OrderCase{"AlphaFarthestFirst", true, {"triangles 3", "triangles 9", "triangles 6"}}),
    testing_support::NameField());

// The opaque list holds three entries and is measured, r at z 5 from the origin giving 5; the
// alpha list holds one entry and keeps distance 0. Handles 1 and 900 are queued but draw nothing.
TEST_F(ObjectPassesTest, ALoneEntryIsNotMeasuredAndEmptyHandlesAreSkipped) {
    PorigonRecord r = loaded(0, "m1", "MODEL:[m1.mdl]");
    r.z = 5;
    objects.draw(r);
    objects.draw(recordFor(1));    // no model
    objects.draw(recordFor(900));  // no handle
    PorigonRecord alone = r;
    alone.isAlpha = true;
    objects.draw(alone);
    drawPasses();
    EXPECT_EQ(drawnTriangles(), (std::vector<std::string>{"triangles 3", "triangles 3"}));
    EXPECT_EQ(objects.alphaList().entries[0].distance, 0.0f);
    EXPECT_FLOAT_EQ(objects.opaqueList().entries[0].distance, 5.0f);
}

struct FrameCase {
    std::string name;
    std::vector<std::pair<std::int32_t, float>> entries;  // animeIndex and animeFrame, drawn in turn
    std::int32_t animeIndex;
    float animeFrame;
};

class AnimationFrames : public ObjectPassesTest, public ::testing::WithParamInterface<FrameCase> {};

// Set 0 has 40 frames, set 1 has 10.
TEST_P(AnimationFrames, ClampToTheSetsFrames) {
    folder.write("chara/a0.anm", test::animeFile("m1.mdl", "", 40));
    folder.write("chara/a1.anm", test::animeFile("m1.mdl", "", 10));
    PorigonRecord r = loaded(0, "anim", "MODEL:[m1.mdl]ANIME:[0,a0.anm]ANIME:[1,a1.anm]");
    for (const auto& [index, frame] : GetParam().entries) {
        r.animeIndex = index;
        r.animeFrame = frame;
        objects.draw(r);
    }
    drawPasses();
    const CHARA& object = slotOf(r).object;
    EXPECT_EQ(object.animeIndex, GetParam().animeIndex);
    EXPECT_EQ(object.animeFrame, GetParam().animeFrame);
}

// Frames are clamped to the set: 50 gives set 0's 40, -3 and NaN give 0. A set index of 31 or -1
// keeps set 1 shown before, with the frame clamped to its 10 frames, so 50 gives 10 and 4 stays 4.
INSTANTIATE_TEST_SUITE_P(Cases, AnimationFrames,
                         ::testing::Values(FrameCase{"PastTheLastFrame", {{0, 50}}, 0, 40},
                                           FrameCase{"BeforeTheFirst", {{0, -3}}, 0, 0},
                                           FrameCase{"NaNIsFrameZero", {{0, kNaN}}, 0, 0},
                                           FrameCase{"AnotherSet", {{1, 7.5f}}, 1, 7.5f},
                                           FrameCase{"IndexOutsideKeepsTheSetShownBefore", {{1, 0}, {31, 50}}, 1, 10},
                                           FrameCase{"NegativeIndexKeepsItToo", {{1, 0}, {-1, 4}}, 1, 4}),
                         testing_support::NameField());

struct AngleCase {
    std::string name;
    float rx, ry, rz;
    int degreesX, degreesY, degreesZ;  // the whole degrees drawn
};

class WholeDegrees : public ObjectPassesTest, public ::testing::WithParamInterface<AngleCase> {};

TEST_P(WholeDegrees, TurnTheRoot) {
    const AngleCase& c = GetParam();
    PorigonRecord r = loaded(0, "m1", "MODEL:[m1.mdl]");
    r.rx = c.rx, r.ry = c.ry, r.rz = c.rz;
    objects.draw(r);
    drawPasses();
    const render3d::DegreeTable& radians = render3d::degreeTable();
    // The root is expected to turn as Y times X times Z, each angle looked up in whole degrees in
    // the degree table.
    const D3DMATRIX expected =
        render3d::multiplyMatrix(render3d::multiplyMatrix(render3d::buildRotationY(radians[c.degreesY]),
                                                          render3d::buildRotationX(radians[c.degreesX])),
                                 render3d::buildRotationZ(radians[c.degreesZ]));
    // The matrices are compared bit for bit, so the same product from the same table is required,
    // not a close one.
    const auto actual = std::bit_cast<std::array<float, 16>>(slotOf(r).object.tree.parts[0].rotationMatrix);
    const auto wanted = std::bit_cast<std::array<float, 16>>(expected);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(actual[i], wanted[i]) << "element " << i;
}

// Angles are cut to whole degrees and wrapped into one turn: -90 gives 270, 725.9 cuts to 725 and
// wraps to 5, -0.5 cuts to 0, and NaN or values past the int range give 0.
INSTANTIATE_TEST_SUITE_P(Cases, WholeDegrees,
                         ::testing::Values(AngleCase{"FractionsAreCutOff", 90.7f, 0, 0, 90, 0, 0},
                                           AngleCase{"AFullTurnIsZero", 0, 360, 0, 0, 0, 0},
                                           AngleCase{"NegativeWrapsIntoTheTurn", 0, -90, 0, 0, 270, 0},
                                           AngleCase{"NegativeFractionIsZero", 0, 0, -0.5f, 0, 0, 0},
                                           AngleCase{"ManyTurns", 0, 0, 725.9f, 0, 0, 5},
                                           AngleCase{"AllThreeInTheirOrder", 30, 45, 60, 30, 45, 60},
                                           AngleCase{"NaNIsZero", kNaN, 10, 0, 0, 10, 0},
                                           AngleCase{"BeyondTheIntRangeIsZero", 1e20f, -1e20f,
                                                     std::numeric_limits<float>::infinity(), 0, 0, 0}),
                         testing_support::NameField());

struct JointCase {
    std::string name;
    float ry;
};

class TwoPartJoint : public ObjectPassesTest, public ::testing::WithParamInterface<JointCase> {};

// Part 0 at (0, 1, 0) turning about (0, 1, 0); part 1, its child, at and about (0, 2, 0).
TEST_P(TwoPartJoint, ChildVertexOnTheAxisStaysPut) {
    folder.write("chara/joint.mdl", encoded(partFileText({test::partShowing("tri1.x", -1, {1}, {0, 1, 0}, {0, 1, 0}),
                                                          test::partShowing("tri1.x", 0, {}, {0, 2, 0}, {0, 2, 0})})));
    PorigonRecord r = loaded(0, "joint", "MODEL:[joint.mdl]");
    r.x = 3, r.y = 4, r.z = 5, r.ry = GetParam().ry;
    objects.draw(r);
    drawPasses();
    const D3DVECTOR p = render3d::transformPoint({0, 2, 0}, slotOf(r).object.tree.parts[1].worldMatrix);
    EXPECT_NEAR(p.x, 3.0f, 1e-6f);
    EXPECT_NEAR(p.y, 6.0f, 1e-6f);
    EXPECT_NEAR(p.z, 5.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Turns, TwoPartJoint,
                         ::testing::Values(JointCase{"Unturned", 0}, JointCase{"TurnedAboutY", 90}),
                         testing_support::NameField());

// SCALE 0.5 times scaleX 2 gives a diagonal of 1, 0.5 and 0.5; the per-draw scale is cleared after
// the entry, so the next entry sharing the slot starts unscaled.
TEST_F(ObjectPassesTest, PerAxisScaleMultipliesTheModelsScale) {
    PorigonRecord r = loaded(0, "half", "MODEL:[m1.mdl]SCALE:[0.5]");
    r.scaleX = 2;
    objects.draw(r);
    drawPasses();
    const PartTree& tree = slotOf(r).object.tree;
    EXPECT_EQ(tree.parts[0].worldMatrix._11, 1.0f);
    EXPECT_EQ(tree.parts[0].worldMatrix._22, 0.5f);
    EXPECT_EQ(tree.parts[0].worldMatrix._33, 0.5f);
    EXPECT_EQ(tree.scaleDelta, (std::array<float, 3>{})) << "the per-draw scale lasts one entry";
}

// A textured model drawn plain, then (sharing its slot) in a half-transparent red with its outline:
// the hull in that colour without texture, reversed culling around the outline, and the override
// colour back to white afterwards.
TEST_F(ObjectPassesTest, ColourAndOutlineWays) {
    const PorigonRecord plain = loaded(0, "m1", "MODEL:[m1.mdl]");
    PorigonRecord red = loaded(1, "m1", "MODEL:[m1.mdl]");
    red.isSetColor = true;
    red.isMask = true;
    red.colorR = 1, red.colorG = 0, red.colorB = 0, red.colorA = 0.5f;
    objects.draw(plain);
    objects.draw(red);
    drawPasses();
    const render3d::test::DeviceJournal expected = {
        "bind",   "transform world", "triangles 3",            // plain
        "unbind", "transform world", "triangles 3",            // colour
        "cull 2", "transform world", "triangles 3", "cull 3",  // outline
    };
    // The plain entry binds its texture, the coloured one unbinds it, and the outline is drawn
    // between cull 2 and the return to cull 3.
    EXPECT_EQ(journal, expected);
    for (const platform::D3DLVERTEX& vertex : slotOf(red).object.tree.parts[0].outlineMesh.vertices) {
        // Alpha 0.5 gives 0.5 * 255 = 127.5, written as 0x7F, and red 1 gives 0xFF, hence
        // 0x7FFF0000.
        EXPECT_EQ(vertex.color, 0x7FFF0000u);
    }
    // After the passes the override colour is white again and uses the texture, so later draws are
    // not tinted.
    EXPECT_EQ(display->overrideColour.a, 1.0f);
    EXPECT_EQ(display->overrideColour.r, 1.0f);
    EXPECT_EQ(display->overrideColour.g, 1.0f);
    EXPECT_EQ(display->overrideColour.b, 1.0f);
    EXPECT_TRUE(display->overrideUsesTexture);
}

struct TreeShapeCase {
    std::string name;
    std::vector<PartSpec> parts;
    std::size_t drawn;
};

class ChildrenLists : public ObjectPassesTest, public ::testing::WithParamInterface<TreeShapeCase> {};

// Each part a walk reaches draws one triangle, so the count of triangle calls is the count of
// parts drawn.
TEST_P(ChildrenLists, WalkEnds) {
    folder.write("chara/odd.mdl", encoded(partFileText(GetParam().parts)));
    objects.draw(loaded(0, "odd", "MODEL:[odd.mdl]"));
    drawPasses();
    EXPECT_EQ(drawnTriangles().size(), GetParam().drawn);
}

// Part i names parts i + 1 and i + 2 as children: a walk that followed every path would not end.
std::vector<PartSpec> braid() {
    std::vector<PartSpec> parts;
    for (int i = 0; i < kMaxParts; ++i) {
        std::vector<int> children;
        for (int c : {i + 1, i + 2}) {
            if (c < kMaxParts) children.push_back(c);
        }
        parts.push_back(test::partShowing("tri1.x", i - 1, children));
    }
    return parts;
}

// A loop back to the root draws two parts, a child named twice in one list is drawn twice for
// three, and the braid draws each of its kMaxParts parts once.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ChildrenLists,
    ::testing::Values(TreeShapeCase{"ALoopBackToTheRoot",
                                    {test::partShowing("tri1.x", -1, {1}), test::partShowing("tri1.x", 0, {0, 1})},
                                    2},
                      TreeShapeCase{"AChildNamedTwice",
                                    {test::partShowing("tri1.x", -1, {1, 1}), test::partShowing("tri1.x", 0, {})},
                                    3},
                      TreeShapeCase{"ListsThatShareParts", braid(), static_cast<std::size_t>(kMaxParts)}),
    testing_support::NameField());

// A textured two-part model, its upper part turned and raised by an animation, with its outline;
// beside it the same model in an override colour, and in a half-transparent one.
class ObjectPictureTest : public test::ObjectDisplayTest {
public:
    // A larger screen than the fixture's 64 by 48 for the golden picture.
    ObjectPictureTest() : ObjectDisplayTest(320, 240) {}
};

// Frame 5 lies halfway between the keys at 0 and 10, so the head is posed halfway through its turn
// of 90 degrees and rise of 0.4.
TEST_F(ObjectPictureTest, PosedModelThreeWays) {
    std::filesystem::copy_file(std::filesystem::path(TEXTURES_FOLDER) / "quadrants.bmp",
                               folder.path() / "chara/quadrants.bmp");
    std::vector<std::array<float, 3>> head;
    for (const auto& c : test::kCubeCorners) head.push_back({c[0] * 0.6f, c[1] * 0.6f, c[2] * 0.6f});
    folder.write("chara/body.x", test::shadedMesh(test::kCubeCorners, test::kCubeFaces, "quadrants.bmp"));
    folder.write("chara/head.x", test::shadedMesh(head, test::kCubeFaces, "quadrants.bmp"));
    folder.write(
        "chara/doll.mdl",
        encoded(partFileText({test::partShowing("body.x", -1, {1}), test::partShowing("head.x", 0, {}, {0, 1, 0})})));
    folder.write("chara/turn.anm", test::animeFile("doll.mdl",
                                                   "track 1\nkey 0 frame 0 meshSource 1\n"
                                                   "key 1 frame 10 rotY 90 offsetY 0.4 meshSource 1\n",
                                                   10, 1));

    // Alpha blending is switched on so the third doll's half-transparent colour blends in the
    // picture.
    display->setAlphaFlag(true);
    display->applyAlphaState();
    ASSERT_TRUE(display->beginFrame());
    display->clearDepth();
    const D3DVECTOR camera{0, 3, -12};
    D3DMATRIX view;
    ASSERT_EQ(render3d::buildLookAtMatrix(view, camera, {0, 0.8f, 0}, {0, 1, 0}), render3d::kStatusOk);
    display->setView(view);
    const float columns[] = {-1.8f, 0.0f, 1.8f};
    for (int i = 0; i < 3; ++i) {
        PorigonRecord r = loaded(i, "doll", "MODEL:[doll.mdl]ANIME:[0,turn.anm]");
        r.x = columns[i];
        r.ry = 20;
        r.animeFrame = 5;
        r.isMask = true;
        if (i > 0) r.isSetColor = true;
        if (i == 1) r.colorR = 0.2f, r.colorG = 0.5f, r.colorB = 1.0f;
        if (i == 2) r.colorR = 1.0f, r.colorG = 0.3f, r.colorB = 0.2f, r.colorA = 0.5f;
        objects.draw(r);
    }
    // The passes get the same camera as the view, and the lists are not cleared since the picture
    // is taken right after.
    objects.drawObjectPasses(camera);
    display->present(true);
    EXPECT_TRUE(messages.empty());
    const std::optional<platform::Image> frame = display->presentedFrame();
    ASSERT_TRUE(frame);
    // The frame must match the golden picture within a tolerance of 2.
    testing_support::expectMatchesGolden(*frame, std::filesystem::path(GOLDEN_FOLDER) / "posed_model.png", 2);
}

}  // namespace
}  // namespace model
