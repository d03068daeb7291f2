// The field on small meshes: the two-triangle square's records, tree and grid; the height check as
// one table of points on it; shared edges, slopes, the count of checks over long runs and across its
// wrap; refused meshes; textures from the field's folder; and what drawField draws.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "field/field_check.h"
#include "field/field_drawing.h"
#include "field/field_load.h"
#include "tests/field/field_fixtures.h"
#include "tests/support/test_cases.h"

namespace field {
namespace {

using test::Triangle;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kMargin = 0.25f;

class FieldTest : public test::FieldDisplayTest {
public:
    // Writes the triangles as NAME (a game path with backslashes) and loads them.
    bool load(const std::vector<Triangle>& triangles, const std::string& name = "field.x",
              const std::vector<std::string>& textures = {""}) {
        std::string path = name;
        for (char& c : path) c = c == '\\' ? '/' : c;
        folder.write(path, test::fieldMesh(triangles, textures));
        return loadField(field, display, name);
    }

    std::int32_t check(D3DVECTOR& p) { return checkFieldPoint(field, p, kMargin); }
};

TEST_F(FieldTest, TheSquareLoadsIntoTwoRecordsOneLeafAndANineCellGrid) {
    ASSERT_TRUE(load(test::unitSquare()));
    EXPECT_EQ(field.triangleCount, 2);
    EXPECT_EQ(field.textureCount, 1);
    EXPECT_EQ((std::array{field.minX, field.minY, field.minZ, field.maxX, field.maxY, field.maxZ}),
              (std::array{-1.0f, 0.0f, -1.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(field.columns, 3);
    EXPECT_EQ(field.rows, 3);
    for (const FieldTriangle& t : field.triangles) {
        EXPECT_EQ((std::array{t.normal.x, t.normal.y, t.normal.z}), (std::array{0.0f, 1.0f, 0.0f}));
        EXPECT_EQ(t.mark, 1u);  // given to a leaf
    }
    // Both boxes cover the whole square: both triangles go to the first leaf, and every cell lists
    // both in order.
    const FieldNode* leaf = field.root.get();
    while (!leaf->isLeaf) leaf = leaf->children[0].get();
    EXPECT_EQ(leaf->triangleIndices, (std::vector<std::int32_t>{0, 1}));
    ASSERT_EQ(leaf->meshes.size(), 1u);
    EXPECT_EQ(leaf->meshes[0].vertexCount, 6);
    for (const platform::D3DLVERTEX& v : leaf->meshes[0].vertices) EXPECT_EQ(v.color, 0xFFFFFFFFu);
    EXPECT_EQ(field.grid.cellStart, (std::vector<std::uint32_t>{0, 2, 4, 6, 8, 10, 12, 14, 16, 18}));
    EXPECT_EQ(field.grid.cellTriangles,
              (std::vector<std::int32_t>{0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(field.root->minX, -1.0f);
    EXPECT_EQ(field.root->maxZ, 1.0f);
}

struct PointCase {
    std::string name;
    D3DVECTOR point;
    std::int32_t result;
    D3DVECTOR after;
};

class SquarePoints : public FieldTest, public ::testing::WithParamInterface<PointCase> {};

TEST_P(SquarePoints, CheckFieldPoint) {
    const PointCase& c = GetParam();
    ASSERT_TRUE(load(test::unitSquare()));
    D3DVECTOR p = c.point;
    EXPECT_EQ(check(p), c.result);
    EXPECT_EQ((std::array{p.x, p.y, p.z}), (std::array{c.after.x, c.after.y, c.after.z}));
}

INSTANTIATE_TEST_SUITE_P(
    Field, SquarePoints,
    ::testing::Values(PointCase{"below_is_raised_to_the_lifted_surface", {0.5f, -3, 0.5f}, 1, {0.5f, 0.25f, 0.5f}},
                      PointCase{"on_the_lifted_surface_stays", {0.5f, 0.25f, 0.5f}, 1, {0.5f, 0.25f, 0.5f}},
                      PointCase{"above_is_left_alone", {0.5f, 5, 0.5f}, -1, {0.5f, 5, 0.5f}},
                      PointCase{"corner_is_inside", {-1, -1, -1}, 1, {-1, 0.25f, -1}},
                      PointCase{"on_the_diagonal_is_inside_both", {0.25f, 0, 0.25f}, 1, {0.25f, 0.25f, 0.25f}},
                      PointCase{"beside_an_edge_finds_nothing", {1.01f, -3, 0}, -2, {1.01f, -3, 0}},
                      PointCase{"far_away_finds_nothing", {4, 0, 4}, -2, {4, 0, 4}},
                      PointCase{"far_on_the_negative_side_finds_nothing", {-40, 0, -4}, -2, {-40, 0, -4}},
                      PointCase{"beyond_the_int_range_finds_nothing", {3e9f, 0, 0}, -2, {3e9f, 0, 0}},
                      PointCase{"infinite_z_finds_nothing", {0, 0, -INFINITY}, -2, {0, 0, -INFINITY}}),
    testing_support::NameField());

TEST_F(FieldTest, NaNPointFindsNothing) {
    ASSERT_TRUE(load(test::unitSquare()));
    D3DVECTOR p{kNaN, -3, 0};
    EXPECT_EQ(check(p), -2);
    EXPECT_EQ(p.y, -3.0f);
}

// A level triangle and one sloping up 20 degrees share the edge x = 0: a point on it is inside both
// and ends at the higher lifted height, 0.25 / cos 20°, whichever comes first.
TEST_F(FieldTest, SharedEdgeEndsAtTheHigherHeight) {
    const float rise = std::tan(20.0f * 3.14159265f / 180.0f);
    const Triangle level = test::upward({{-1, 0, -1}, {0, 0, -1}, {0, 0, 1}});
    const Triangle slope = test::upward({{0, 0, -1}, {1, rise, -1}, {0, 0, 1}});
    for (const auto& triangles : {std::vector{level, slope}, std::vector{slope, level}}) {
        SCOPED_TRACE(triangles[0].b[1] == 0 ? "level first" : "slope first");
        ASSERT_TRUE(load(triangles));
        D3DVECTOR p{0, -3, 0};
        EXPECT_EQ(check(p), 1);
        EXPECT_NEAR(p.y, 0.25f / std::cos(20.0f * 3.14159265f / 180.0f), 1e-5f);
    }
}

// The plane y = x, 45 degrees: a point below is raised and slides downhill; pushed over the edge
// x = -2 it is put back 0.000625 beyond that edge's plane.
TEST_F(FieldTest, SteepSlopeSlides) {
    ASSERT_TRUE(load({test::upward({{-2, -2, -2}, {-2, -2, 2}, {2, 2, 2}})}));
    D3DVECTOR p{-1, -10, 1};
    EXPECT_EQ(check(p), 2);
    EXPECT_LT(p.x, -1.5f);
    EXPECT_GT(p.y, -1.0f);  // above the surface where it started
    EXPECT_EQ(p.z, 1.0f);

    D3DVECTOR nearEdge{-1.5f, -10, 1};
    EXPECT_EQ(check(nearEdge), 2);
    EXPECT_NEAR(nearEdge.x, -2.000625f, 1e-6f);
}

// A vertical triangle holds the points along its foot but has no finite height there: it is passed
// over, alone or standing on the square.
TEST_F(FieldTest, VerticalTrianglesAreSkipped) {
    const Triangle wall{{0.5f, 0, -1}, {0.5f, 1, 0}, {0.5f, 0, 1}};
    struct Case {
        const char* name;
        std::vector<Triangle> triangles;
        std::int32_t result;
        float y;
    };
    std::vector<Triangle> onSquare = test::unitSquare();
    onSquare.insert(onSquare.begin(), wall);
    for (const Case& c : {Case{"alone", {wall}, -2, -3}, Case{"on the square", onSquare, 1, 0.25f}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(load(c.triangles));
        D3DVECTOR p{0.5f, -3, 0};
        EXPECT_EQ(check(p), c.result);
        EXPECT_EQ(p.y, c.y);
    }
}

TEST_F(FieldTest, NoFieldFindsNothing) {
    D3DVECTOR p{0.5f, -3, 0.5f};
    EXPECT_EQ(check(p), -2) << "never loaded";
    ASSERT_TRUE(load(test::unitSquare()));
    unloadField(field);
    EXPECT_EQ(check(p), -2) << "unloaded";
    EXPECT_EQ(p.y, -3.0f);
    EXPECT_EQ(field.textureCount, -1);
}

// Two squares 20 apart: checks on the far one never test the near one's triangles.
TEST_F(FieldTest, ATriangleUntestedForLongIsStillFound) {
    std::vector<Triangle> triangles = test::unitSquare();
    for (const Triangle& t : test::square(20, 20, 22, 22)) triangles.push_back(t);
    ASSERT_TRUE(load(triangles));
    for (const int gap : {9999, 10000, 10001, 10002}) {
        SCOPED_TRACE(gap);
        D3DVECTOR near{0.5f, -3, 0.5f};
        ASSERT_EQ(check(near), 1);
        for (int i = 0; i < gap; ++i) {
            D3DVECTOR far{21, -3, 21};
            ASSERT_EQ(check(far), 1);
        }
        near = {0.5f, -3, 0.5f};
        EXPECT_EQ(check(near), 1);
    }
}

// When the count wraps every mark is cleared: the first numbers after the wrap, which checks long
// before also used, skip nothing.
TEST_F(FieldTest, TheCountWrapsWithoutSkipping) {
    std::vector<Triangle> triangles = test::unitSquare();
    for (const Triangle& t : test::square(20, 20, 22, 22)) triangles.push_back(t);
    for (const std::uint32_t oldMark : {0u, 1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(oldMark);
        ASSERT_TRUE(load(triangles));
        field.queryCount = std::numeric_limits<std::uint32_t>::max() - 1;
        field.triangles[0].mark = field.triangles[1].mark = oldMark;
        D3DVECTOR far{21, -3, 21};
        ASSERT_EQ(check(far), 1);  // the last number before the wrap
        for (int i = 0; i < 3; ++i) {
            D3DVECTOR near{0.5f, -3, 0.5f};
            EXPECT_EQ(check(near), 1);
        }
    }
}

struct RefusedCase {
    std::string name;
    std::vector<Triangle> triangles;
};

class RefusedFields : public FieldTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFields, LoadFailsAndTheFieldIsEmpty) {
    ASSERT_TRUE(load(test::unitSquare(), "before.x"));
    EXPECT_FALSE(load(GetParam().triangles));
    EXPECT_FALSE(field.root);
    EXPECT_EQ(field.textureCount, -1);
    D3DVECTOR p{0.5f, -3, 0.5f};
    EXPECT_EQ(check(p), -2);
}

// Each triangle covers all 4096 × 4096 cells of its grid: five of them list more than 64 Mi entries.
std::vector<Triangle> coveringTriangles(int count) {
    return std::vector<Triangle>(count, test::upward({{0, 0, 0}, {4095, 0, 0}, {0, 0, 4095}}));
}

INSTANTIATE_TEST_SUITE_P(
    Field, RefusedFields,
    ::testing::Values(RefusedCase{"infinite_corner", {test::upward({{0, 0, 0}, {INFINITY, 0, 0}, {0, 0, 1}})}},
                      RefusedCase{"infinite_height", {test::upward({{0, 0, 0}, {1, -INFINITY, 0}, {0, 0, 1}})}},
                      RefusedCase{"grid_of_too_many_cells", {test::upward({{0, 0, 0}, {5000, 0, 0}, {0, 0, 5000}})}},
                      RefusedCase{"grid_of_too_many_entries", coveringTriangles(5)}),
    testing_support::NameField());

struct FolderCase {
    std::string name;
    std::string fieldName;    // as the script names it
    std::string texturePath;  // where the texture file is
};

class TextureFolders : public FieldTest, public ::testing::WithParamInterface<FolderCase> {};

// Textures are looked for in the field file's folder; a bare file name looks in the game folder.
TEST_P(TextureFolders, FindTheFieldsTexture) {
    const FolderCase& c = GetParam();
    folder.write(c.texturePath, test::picture());
    ASSERT_TRUE(load(test::unitSquare(), c.fieldName, {"ground.bmp"}));
    ASSERT_EQ(field.textureHandles.size(), 1u);
    const std::int32_t handle = field.textureHandles[0];
    ASSERT_GE(handle, 0);
    EXPECT_EQ(display->textureTable().record(handle).refCount, 1);
    unloadField(field);
    EXPECT_EQ(display->textureTable().record(handle).state, 0) << "released with the field";
}

INSTANTIATE_TEST_SUITE_P(Field, TextureFolders,
                         ::testing::Values(FolderCase{"in_a_folder", "stage\\field.x", "stage/ground.bmp"},
                                           FolderCase{"bare_name", "field.x", "ground.bmp"}),
                         testing_support::NameField());

TEST_F(FieldTest, MaterialsMakeOneMeshEachAndTrianglesWithoutOneAreUntextured) {
    folder.write("ground.bmp", test::picture());
    std::vector<Triangle> triangles = test::unitSquare();
    triangles[0].material = 1;  // the second material, untextured; the first has the texture
    ASSERT_TRUE(load(triangles, "field.x", {"ground.bmp", ""}));
    const FieldNode* leaf = field.root.get();
    while (!leaf->isLeaf) leaf = leaf->children[0].get();
    ASSERT_EQ(leaf->meshes.size(), 2u);
    EXPECT_EQ(leaf->meshes[0].textureHandle, field.textureHandles[0]);
    EXPECT_GE(leaf->meshes[0].textureHandle, 0);
    EXPECT_EQ(leaf->meshes[1].textureHandle, -1);
    EXPECT_EQ(leaf->meshes[1].vertices[0].x, triangles[0].a[0]);

    triangles[1].material = -1;  // now the mesh has no materials at all
    ASSERT_TRUE(load(triangles));
    leaf = field.root.get();
    while (!leaf->isLeaf) leaf = leaf->children[0].get();
    ASSERT_EQ(leaf->meshes.size(), 1u);
    EXPECT_EQ(leaf->meshes[0].textureHandle, -1);
    EXPECT_EQ(leaf->meshes[0].vertexCount, 6);
}

TEST_F(FieldTest, MissingFileLeavesTheFieldEmpty) {
    ASSERT_TRUE(load(test::unitSquare()));
    EXPECT_FALSE(loadField(field, display, "missing.x"));
    EXPECT_EQ(field.textureCount, -1);
    EXPECT_FALSE(field.root);
}

struct TargetCase {
    std::string name;
    D3DVECTOR target;
    std::vector<std::string> drawn;
};

class DrawTargets : public FieldTest, public ::testing::WithParamInterface<TargetCase> {};

// The square's one leaf is drawn when the look-at point's 180 × 180 square meets its bounds.
TEST_P(DrawTargets, DrawField) {
    ASSERT_TRUE(load(test::unitSquare()));
    journal.clear();
    drawField(field, GetParam().target);
    EXPECT_EQ(drawn(), GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(Field, DrawTargets,
                         ::testing::Values(TargetCase{"at_the_field", {0, 0, 0}, {"triangles 6"}},
                                           TargetCase{"reaching_it", {90.5f, 50, 0}, {"triangles 6"}},
                                           TargetCase{"touching_it_only", {91, 0, 0}, {}},
                                           TargetCase{"200_away", {200, 0, 200}, {}},
                                           TargetCase{"200_away_behind", {0, 0, -200}, {}},
                                           TargetCase{"NaN", {kNaN, 0, 0}, {}},
                                           TargetCase{"beyond_the_int_range", {0, 0, 3e9f}, {}}),
                         testing_support::NameField());

TEST_F(FieldTest, DrawsLitFromTheLightVector) {
    ASSERT_TRUE(load(test::unitSquare()));
    display->lightVector = {0, 1, 0};
    drawField(field, {0, 0, 0});
    const FieldNode* leaf = field.root.get();
    while (!leaf->isLeaf) leaf = leaf->children[0].get();
    // Facing the light fully: lightDiffuse + lightAmbient = 1, white at full alpha.
    EXPECT_EQ(leaf->meshes[0].vertices[0].color, 0xFFFFFFFFu);
    display->lightVector = {0, 0, 1};
    drawField(field, {0, 0, 0});
    EXPECT_EQ(leaf->meshes[0].vertices[0].color, 0xFF3F3F3Fu);  // ambient 0.25 only
}

}  // namespace
}  // namespace field
