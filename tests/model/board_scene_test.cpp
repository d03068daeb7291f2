// Boards, the field and picking in a game run as playhost runs it (the real shell, display and script
// host on the headless backend with the virtual clock, at 320 × 240): a textured field with a ridge
// behind a textured crate, a second crate above the ridge, boards of each effect type in front of the
// crate and behind the ridge, turned to the camera (behind the ridge, the depth-tested ones are cut
// off by it, the others are not); the scene prints the field's heights, and the scripted mouse moves
// over the second crate, the first and past both while the scene prints what picking and the
// conversions say. The mouse is not scaled to the half-size window: its positions
// are taken as points of the 640 × 480 screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/field/field_fixtures.h"
#include "tests/model/object_fixtures.h"
#include "tests/script/scene_run.h"
#include "tests/support/golden_image.h"

namespace model {
namespace {

// Ground from z -14 to 14 with a ridge 1.4 high along x at z 2.1.
std::vector<field::test::Triangle> groundWithRidge() {
    const float rows[][2] = {{-14, 0}, {1.3f, 0}, {2.1f, 1.4f}, {2.9f, 0}, {14, 0}};
    std::vector<field::test::Triangle> triangles;
    for (int r = 0; r + 1 < 5; ++r) {
        const float z0 = rows[r][0], y0 = rows[r][1], z1 = rows[r + 1][0], y1 = rows[r + 1][1];
        triangles.push_back(field::test::upward({{-14, y0, z0}, {-14, y1, z1}, {14, y1, z1}}));
        triangles.push_back(field::test::upward({{-14, y0, z0}, {14, y1, z1}, {14, y0, z0}}));
    }
    return triangles;
}

TEST(BoardScene, BoardsAroundARidgeAndPickingByMouse) {
    testing_support::GameFolder folder;
    const std::filesystem::path textures(TEXTURES_FOLDER);
    std::filesystem::create_directories(folder.path() / "chara");
    std::filesystem::create_directories(folder.path() / "tex");
    std::filesystem::copy_file(textures / "quadrants.bmp", folder.path() / "chara/quadrants.bmp");
    std::filesystem::create_directories(folder.path() / "stage");
    std::filesystem::copy_file(textures / "leaf.bmp", folder.path() / "stage/ground.bmp");
    folder.write("stage/ridge.x", field::test::fieldMesh(groundWithRidge(), {"ground.bmp"}));
    std::filesystem::copy_file(textures / "leaf.bmp", folder.path() / "tex/leaf.bmp");
    std::filesystem::copy_file(textures / "leaf_a.bmp", folder.path() / "tex/leaf_a.bmp");
    std::filesystem::copy(DEMO_SYSTEM_FOLDER, folder.path() / "system", std::filesystem::copy_options::recursive);
    folder.write("chara/cube.x", test::shadedMesh(test::kCubeCorners, test::kCubeFaces, "quadrants.bmp"));
    folder.write("chara/box.x", test::meshOf(test::kCubeCorners, test::kCubeFaces));
    folder.write("chara/crate.cha", "MODEL:[cube.x]SCALE:[2.0]BOX:[box.x]");
    folder.write(
        "script/init.nut",
        "crate <- PorigonManager(); post <- PorigonManager(); probe <- PorigonManager(); boards <- [];\n"
        "lastX <- -1; lastY <- -1;\n"
        "function board(type, texture, x, y, z, r, g, b, a) {\n"
        "    local board = BoardManager();\n"
        "    board.effectType = type; board.textureIndex = texture;\n"
        "    board.x = x; board.y = y; board.z = z;\n"
        "    board.right = 4.0; board.bottom = 4.0;\n"
        "    board.scaleX = 1.2; board.scaleY = 1.2; board.scaleZ = 1.2;\n"
        "    board.colorR = r; board.colorG = g; board.colorB = b; board.colorA = a;\n"
        "    boards.append(board);\n"
        "}\n"
        "function onLoad() {\n"
        "    setCameraIti(0.0, 3.0, -16.0); setCameraSiten(0.0, 1.2, 0.0);\n"
        "    print(\"texture \" + loadTexture(0, \"tex\\\\leaf.bmp\") + \" field \" + "
        "loadField(\"stage\\\\ridge.x\"));\n"
        "    probe.x = 0.0; probe.y = -1.0; probe.z = 2.1;\n"
        "    print(\"ridge \" + probe.checkField() + \" \" + probe.y);\n"
        "    probe.z = 2.5; probe.y = 5.0; print(\"above \" + probe.checkField() + \" \" + probe.y);\n"
        "    crate.index = 0; post.index = 1;\n"
        "    print(\"load \" + crate.load(\"chara\\\\crate.cha\") + \" \" + post.load(\"chara\\\\crate.cha\"));\n"
        "    crate.update();\n"
        "    post.x = -2.6; post.y = 2.2; post.z = 2.0; post.ry = 30.0; post.update();\n"
        "    print(\"on screen \" + convert3Dto2D(0.0, 1.0, 0.0) + \" \" + get3Dto2DX() + \" \" + get3Dto2DY());\n"
        "    print(\"off screen \" + convert3Dto2D(50.0, 1.0, 0.0) + \" \" + get3Dto2DX() + \" \" + get3Dto2DY());\n"
        "    print(\"corner \" + convert2Dto3D(640, 0, 10.0) + \" \" + get2Dto3DX() + \" \" + get2Dto3DY() + \" \" +\n"
        "          get2Dto3DZ());\n"
        "    board(0, 0, -1.4, 2.4, -2.5, 1.0, 1.0, 1.0, 1.0); board(0, 0, -1.6, 0.6, 3.6, 1.0, 1.0, 1.0, 1.0);\n"
        "    board(1, -1, 0.0, 3.0, -2.5, 0.3, 0.9, 0.4, 0.8); board(1, -1, 0.0, 0.6, 3.6, 0.3, 0.9, 0.4, 0.8);\n"
        "    board(2, 0, 1.4, 2.4, -2.5, 0.4, 0.6, 1.0, 0.9); board(2, 0, 1.6, 0.6, 3.6, 0.4, 0.6, 1.0, 0.9);\n"
        "}\n"
        "function onProc() {\n"
        "    local x = getMouseX(), y = getMouseY();\n"
        "    if (x == lastX && y == lastY) return;\n"
        "    lastX = x; lastY = y;\n"
        "    local hit = findNearMousePos();\n"
        "    print(\"mouse \" + x + \" \" + y + \" pick \" + hit + \" \" + getFindResultX() + \" \" + getFindResultY() "
        "+\n"
        "          \" \" + getFindResultZ() + \" \" + getFindResultDis() + \" far \" + get2Dto3DX() + \" \" +\n"
        "          get2Dto3DY() + \" \" + get2Dto3DZ());\n"
        "}\n"
        "function onDraw() {\n"
        "    drawField(); crate.draw(); post.draw();\n"
        "    foreach (board in boards) { board.lookAtCamera(); board.draw(); }\n"
        "}\n"
        "function onUnload() {}\n");
    testing_support::SceneRun run(12,
                                  "120 mouse-move 100 60\n"
                                  "270 mouse-move 280 220\n"
                                  "420 mouse-move 20 220\n",
                                  1);
    EXPECT_EQ(run.inputError, "");
    EXPECT_EQ(run.boxes, "");
    // A point just under the target lies under the screen's middle; the mouse meets nothing from the
    // top-left corner, the upper crate (handle 1), the lower one (its front face, 1 before its
    // centre), and nothing again; each time the world point is the ray's far end.
    EXPECT_EQ(run.log,
              "texture true field true\r\n"
              "ridge 2 1.8119\r\n"
              "above -1 5\r\n"
              "load true true\r\n"
              "on screen true 320 256\r\n"
              "off screen false 0 0\r\n"
              "corner true 2.35103 3.63427 -5.86556\r\n"
              "mouse 0 0 pick -1 0 0 0 1000 far -235.103 66.4269 997.444\r\n"
              "mouse 100 60 pick 1 0.10994 -1.12897 1.09123 17.1277 far -161.633 22.6214 992.516\r\n"
              "mouse 280 220 pick 0 0.442866 -1.53533 1 15.0778 far -29.3878 -94.193 979.374\r\n"
              "mouse 20 220 pick -1 0 0 0 1000 far -220.409 -94.193 979.374\r\n");
    ASSERT_TRUE(run.lastFrame);
    testing_support::expectMatchesGolden(*run.lastFrame, std::filesystem::path(GOLDEN_FOLDER) / "board_scene.png", 2);
}

}  // namespace
}  // namespace model
