// Polygon objects in a game run as playhost runs it (the real shell, display and script host on the
// headless backend with the virtual clock): a scene loads models, lets one fall onto another and
// walks a third into it, prints what the checks and the animation say, and draws them all until the
// run's last tick. The sanitizer build runs it to its end, past the display's destruction.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/model/object_fixtures.h"
#include "tests/script/scene_run.h"
#include "tests/support/golden_image.h"

namespace model {
namespace {

using test::encoded;

TEST(ObjectScene, ObjectsFallWalkAndDraw) {
    testing_support::GameFolder folder;
    folder.write("chara/cube.x", test::shadedMesh(test::kCubeCorners, test::kCubeFaces, "quadrants.bmp"));
    std::filesystem::copy_file(std::filesystem::path(TEXTURES_FOLDER) / "quadrants.bmp",
                               folder.path() / "chara/quadrants.bmp");
    folder.write("chara/box.x", test::meshOf(test::kCubeCorners, test::kCubeFaces));
    test::PartSpec body;
    body.xFile = "cube.x";
    folder.write("chara/crate.mdl", encoded(test::partFileText({body})));
    folder.write("chara/spin.anm", test::animeFile("crate.mdl",
                                                   "track 0\nkey 0 frame 0 meshSource 0\n"
                                                   "key 1 frame 8 rotY 90 meshSource 0\n",
                                                   8));
    folder.write("chara/crate.cha", "MODEL:[crate.mdl]SCALE:[0.8]BOX:[box.x]ANIME:[0,spin.anm]");
    folder.write(
        "script/init.nut",
        "crate <- PorigonManager(); faller <- PorigonManager(); walker <- PorigonManager();\n"
        "ticks <- 0;\n"
        "function onLoad() {\n"
        "    setCameraIti(4.0, 5.0, -9.0); setCameraSiten(-0.3, 0.6, 0.0);\n"
        "    crate.index = 0; faller.index = 1; walker.index = 2;\n"
        "    print(\"load \" + crate.load(\"chara\\\\crate.cha\") + \" \" + faller.load(\"chara\\\\crate.cha\") +\n"
        "          \" \" + walker.load(\"chara\\\\crate.cha\") + \" \" + "
        "PorigonManager().load(\"chara\\\\none.cha\"));\n"
        "    print(\"frames \" + crate.getMaxAnimeFrame(0) + \" \" + crate.getMaxAnimeFrame(1) + \" \" +\n"
        "          crate.getMaxAnimeFrame(30) + \" \" + PorigonManager().getMaxAnimeFrame(0));\n"
        "    crate.update();\n"
        "    faller.y = 2.0; faller.update();\n"
        "    walker.x = -2.0; walker.y = 0.25; walker.update();\n"
        "    faller.isObst = false; walker.isObst = false;\n"
        "}\n"
        "function onProc() {\n"
        "    faller.y -= 0.5;\n"
        "    local fell = faller.checkObst(-1, false);\n"
        "    faller.update();\n"
        "    walker.x += 0.5;\n"
        "    local walked = walker.checkObst(-1, false);\n"
        "    walker.update();\n"
        "    print(\"tick \" + fell + \" \" + faller.y + \" \" + walked + \" \" + walker.x);\n"
        "    ++ticks;\n"
        "}\n"
        "function onDraw() {\n"
        "    crate.animeFrame = ticks * 2.0; crate.isMask = true; crate.draw();\n"
        "    faller.draw();\n"
        "    walker.isSetColor = true; walker.colorR = 1.0; walker.colorG = 0.5; walker.colorB = 0.0;\n"
        "    walker.lookAtCamera(); walker.draw();\n"
        "}\n"
        "function onUnload() {}\n");
    // Six ticks: the load and five moves; the run ends after the frame drawn after them.
    testing_support::SceneRun run(6);
    EXPECT_EQ(run.boxes, "");
    // The faller lands 0.025 above the crate's top (0.8 high at SCALE 0.8); the walker meets its side
    // (0.4 out, 0.02 more with the scaled margin) and is pushed 0.025 + 0.125 out of it.
    EXPECT_EQ(run.log,
              "load true true true false\r\n"
              "frames 8 0 0 -1\r\n"
              "tick -1 1.5 -1 -1.5\r\n"
              "tick -1 1 -1 -1\r\n"
              "tick 1 0.825 -1 -0.5\r\n"
              "tick 1 0.825 3 -0.550003\r\n"
              "tick 1 0.825 3 -0.550003\r\n");
    ASSERT_TRUE(run.lastFrame);
    testing_support::expectMatchesGolden(*run.lastFrame, std::filesystem::path(GOLDEN_FOLDER) / "object_scene.png", 2);
}

}  // namespace
}  // namespace model
