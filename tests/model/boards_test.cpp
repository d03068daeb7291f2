// Boards drawn with the demo game's board model through a recording device: the lists BoardManager's
// draw fills, their order, the corners' texture coordinates and colour, the turn to the camera, and
// board models the drawing refuses.

#include "render3d/boards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "render3d/math/matrices.h"
#include "tests/model/object_fixtures.h"
#include "tests/support/test_cases.h"

namespace model {
namespace {

using render3d::BoardRecord;

// Each test gets its own game folder holding copies of the demo game's three board files under
// system/board, where the board model is loaded from.
class BoardTest : public test::ObjectDisplayTest {
public:
    BoardTest() {
        // copy_file does not create missing folders, so the target folder is made first.
        std::filesystem::create_directories(folder.path() / "system/board");
        for (const char* name : {"board.cha", "board.mdl", "board.x"}) {
            std::filesystem::copy_file(std::filesystem::path(DEMO_BOARD_FOLDER) / name,
                                       folder.path() / "system/board" / name);
        }
    }

    // A board of scale 1 at (x, y, z).
    static BoardRecord boardAt(float x, float y, float z, std::int32_t effectType = 0) {
        BoardRecord board;
        board.x = x, board.y = y, board.z = z;
        // Scale 1 matters: a record left at its default scales changes no pixel
        // (AnUnscaledBoardIsInvisible).
        board.scaleX = board.scaleY = board.scaleZ = 1;
        // effectType picks the list: the tests below send 0 to list 0 and 1 to list 1.
        board.effectType = effectType;
        return board;
    }

    // Draws list `list` as the frame does; the journal holds only its device calls.
    void drawList(std::int32_t list, const D3DVECTOR& camera = {}) {
        journal.clear();
        objects.drawBoards(list, camera);
    }

    // Each drawn board gives one "triangles 6" entry in the journal, so three boards count 3.
    long trianglesDrawn() const { return std::count(journal.begin(), journal.end(), "triangles 6"); }
};

// The camera sits at the origin, so a board's distance equals its z. Boards drawn at 3, 9 and 5
// come back ordered 9, 5, 3, and the first holds distance 9.
TEST_F(BoardTest, ListsAreDrawnFarthestFirst) {
    ASSERT_TRUE(objects.loadBoardModel());
    for (const float z : {3.0f, 9.0f, 5.0f}) objects.boardLists().draw(boardAt(0, 0, z));
    drawList(0);
    EXPECT_EQ(trianglesDrawn(), 3);
    const render3d::BoardList& list = objects.boardLists().list(0);
    const std::vector<float> order = {list.entries[0].z, list.entries[1].z, list.entries[2].z};
    EXPECT_EQ(order, (std::vector<float>{9, 5, 3}));
    EXPECT_FLOAT_EQ(list.entries[0].distance, 9.0f);

    // A board alone is neither measured nor sorted.
    objects.boardLists().draw(boardAt(0, 0, 7, 1));
    // effectType 1 sent this board to list 1, which holds nothing else.
    drawList(1);
    EXPECT_EQ(trianglesDrawn(), 1);
    EXPECT_EQ(objects.boardLists().list(1).entries[0].distance, 0.0f);
}

// draw copies the record into its list, so later edits leave stored entries alone. A list at
// kBoardListCapacity ignores further boards.
TEST_F(BoardTest, DrawTakesASnapshotAndFullListsDropTheRest) {
    BoardRecord board = boardAt(1, 2, 3, 1);
    for (int i = 0; i < render3d::kBoardListCapacity + 1; ++i) objects.boardLists().draw(board);
    board.x = 8;  // after the draw: not in this frame's entries
    board.effectType = 0;
    objects.boardLists().draw(board);
    // effectType 3 lands in none of lists 0 to 2, so list 2 stays empty.
    board.effectType = 3;
    objects.boardLists().draw(board);
    EXPECT_EQ(objects.boardLists().list(0).count, 1);
    EXPECT_EQ(objects.boardLists().list(1).count, render3d::kBoardListCapacity);
    EXPECT_EQ(objects.boardLists().list(2).count, 0);
    EXPECT_EQ(objects.boardLists().list(1).entries[599].x, 1.0f);
    // List 0 got the record as it stood at its own draw, with x = 8.
    EXPECT_EQ(objects.boardLists().list(0).entries[0].x, 8.0f);

    // clearDrawLists empties every list, the full one included.
    objects.clearDrawLists();
    for (int list = 0; list < render3d::kBoardListCount; ++list) EXPECT_EQ(objects.boardLists().list(list).count, 0);
}

// One board's texture slot, source rectangle in pixels and colour, with the texture coordinates
// and packed colour all six corners must get.
struct CornerCase {
    std::string name;
    std::int32_t textureIndex;  // slot 3 holds a 128 × 128 texture
    float left, top, right, bottom;
    float r, g, b, a;
    float uL, vT, uR, vB;
    // Packed as 0xAARRGGBB. Each channel is clamped to 0 … 1, then scaled by 255 and cut down, so
    // 0.5 gives 0x7F and 0.25 gives 0x3F.
    std::uint32_t colour;
};

class BoardCorners : public BoardTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(BoardCorners, TakeTheRectangleAndColour) {
    const CornerCase& c = GetParam();
    // Slot 3 gets a 128 × 128 picture, so rectangles on it are divided by 128. The pixel colour
    // plays no part.
    folder.write("tex128.bmp", render3d::test::g2Picture(128, 128, std::vector<std::uint32_t>(128 * 128, 0x336699)));
    ASSERT_TRUE(display->loadTexture(3, "tex128.bmp"));
    ASSERT_TRUE(objects.loadBoardModel());
    BoardRecord board = boardAt(0, 0, 5);
    board.textureIndex = c.textureIndex;
    board.left = c.left, board.top = c.top, board.right = c.right, board.bottom = c.bottom;
    board.colorR = c.r, board.colorG = c.g, board.colorB = c.b, board.colorA = c.a;
    objects.boardLists().draw(board);
    drawList(0);
    EXPECT_EQ(trianglesDrawn(), 1);
    // boardMesh holds the corners written for the last drawn board, so it is read after drawList.
    const std::vector<platform::D3DLVERTEX>& corners = objects.boardMesh().vertices;
    ASSERT_GE(corners.size(), 6u);
    // Top-left, top-right, bottom-right; top-left, bottom-right, bottom-left.
    const float expected[6][2] = {{c.uL, c.vT}, {c.uR, c.vT}, {c.uR, c.vB}, {c.uL, c.vT}, {c.uR, c.vB}, {c.uL, c.vB}};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(corners[k].tu, expected[k][0]);
        EXPECT_FLOAT_EQ(corners[k].tv, expected[k][1]);
        EXPECT_EQ(corners[k].color, c.colour);
    }
}

// With a rectangle of 0 … 64 by 0 … 32 on the 128 texture, u runs 0 … 0.5 and v runs 0 … 0.25.
// Slots -1 and 100 are divided by 16, so 4, 8, 12 and 16 give 0.25, 0.5, 0.75 and 1. Out-of-range
// colours clamp: 2 gives FF, -1 gives 00 and 7 gives FF.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoardCorners,
    ::testing::Values(
        CornerCase{"TopLeftOfA128Texture", 3, 0, 0, 64, 32, 1, 1, 1, 1, 0, 0, 0.5f, 0.25f, 0xFFFFFFFF},
        CornerCase{"UntexturedAgainst16", -1, 4, 8, 12, 16, 0.5f, 0.25f, 0, 1, 0.25f, 0.5f, 0.75f, 1, 0xFF7F3F00},
        CornerCase{"SlotBeyond99Untextured", 100, 0, 0, 8, 8, 1, 1, 1, 0.5f, 0, 0, 0.5f, 0.5f, 0x7FFFFFFF},
        CornerCase{"ColoursClampToTheirChannel", 3, 0, 0, 128, 128, 2, -1, 0.5f, 7, 0, 0, 1, 1, 0xFFFF007F}),
    testing_support::NameField());

// A camera position and the rx and ry, in degrees, that lookAtCamera must give a default board.
struct FacingCase {
    std::string name;
    D3DVECTOR camera;
    float rx, ry;
};

class BoardFacing : public ::testing::TestWithParam<FacingCase> {};

TEST_P(BoardFacing, TurnsToTheCamera) {
    BoardRecord board;
    // rz is set so the test shows that only rx and ry are turned.
    board.rz = 12;
    render3d::lookAtCamera(board, GetParam().camera);
    EXPECT_NEAR(board.rx, GetParam().rx, 0.01f);
    EXPECT_NEAR(board.ry, GetParam().ry, 0.01f);
    EXPECT_EQ(board.rz, 12.0f);
}

// 360 − 45 × π / 3.14 for the camera raised as far as it stands back.
INSTANTIATE_TEST_SUITE_P(Cases, BoardFacing,
                         ::testing::Values(FacingCase{"Level", {0, 0, -10}, 360, 180},
                                           FacingCase{"FromAbove", {0, 10, -10}, 314.977f, 180},
                                           FacingCase{"FromTheSide", {10, 0, 0}, 360, 89.909f}),
                         testing_support::NameField());

// Compares presented frames from the real device rather than the journal.
class BoardPictureTest : public BoardTest {
public:
    BoardPictureTest() { EXPECT_TRUE(objects.loadBoardModel()); }

    // The pixels a list of boards turned to a camera at (0, 0, -10) changes on a cleared frame.
    int pixelsDrawn(const BoardRecord& board) {
        // The first frame only clears depth and sets the view from (0, 0, -10) toward the origin,
        // giving the picture without a board.
        EXPECT_TRUE(display->beginFrame());
        display->clearDepth();
        D3DMATRIX view;
        EXPECT_EQ(render3d::buildLookAtMatrix(view, {0, 0, -10}, {0, 0, 0}, {0, 1, 0}), render3d::kStatusOk);
        display->setView(view);
        // The comma operator presents first, then takes the presented picture.
        const std::optional<platform::Image> before = (display->present(false), display->presentedFrame());
        EXPECT_TRUE(display->beginFrame());
        BoardRecord turned = board;
        // Turned on a copy so the caller's record stays as given.
        render3d::lookAtCamera(turned, {0, 0, -10});
        objects.boardLists().draw(turned);
        drawList(0, {0, 0, -10});
        // Emptied so the next call draws only its own board.
        objects.clearDrawLists();
        display->present(false);
        const std::optional<platform::Image> after = display->presentedFrame();
        int changed = 0;
        // Counts the pixels that differ between the frame without the board and the frame with it.
        for (std::size_t i = 0; i < after->pixels.size(); ++i) changed += after->pixels[i] != before->pixels[i];
        return changed;
    }
};

// A default record changes no pixel, while the same record at scale 4 changes more than 100.
TEST_F(BoardPictureTest, AnUnscaledBoardIsInvisible) {
    BoardRecord board;
    EXPECT_EQ(pixelsDrawn(board), 0);
    board.scaleX = board.scaleY = board.scaleZ = 4;
    EXPECT_GT(pixelsDrawn(board), 100);
}

// The board definition to write and whether loadBoardModel should succeed. Neither case may draw.
struct RefusedModelCase {
    std::string name;
    std::string definition;  // system\board\board.cha; empty: none
    bool loads;
};

class RefusedBoardModels : public BoardTest, public ::testing::WithParamInterface<RefusedModelCase> {};

// A model whose root mesh has fewer than six vertices has no board to write into.
TEST_P(RefusedBoardModels, DrawNothing) {
    // The demo definition is removed, so only the case's text, if any, names the model.
    std::filesystem::remove(folder.path() / "system/board/board.cha");
    if (!GetParam().definition.empty()) folder.write("system/board/board.cha", GetParam().definition);
    // One triangle gives fewer vertices than the six a board needs.
    folder.write("system/board/one.x", test::triangles(1));
    // This is the dummy model an .x model hangs on, so one.x can load.
    folder.write("system/dummy/dummy.mdl", test::encoded("format part\nlastPartIndex 0\nrootIndex 0\n"));
    EXPECT_EQ(objects.loadBoardModel(), GetParam().loads);
    objects.boardLists().draw(boardAt(0, 0, 5));
    drawList(0);
    // No draw call of any size reaches the device.
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(), [](const auto& e) { return e.starts_with("triangles"); }),
              0);
    // Refusing is silent: messages stays empty.
    EXPECT_TRUE(messages.empty());
}

// Without a definition the load fails. one.x loads, but its mesh is too small for a board.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedBoardModels,
                         ::testing::Values(RefusedModelCase{"NoDefinition", "", false},
                                           RefusedModelCase{"OneTriangle", "MODEL:[one.x]", true}),
                         testing_support::NameField());

}  // namespace
}  // namespace model
