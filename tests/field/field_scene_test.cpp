// The field as scenes use it: loadField, PorigonManager.checkField writing the fitted position back
// only when it moved, the field kept from one scene to the next, and drawField in onDraw putting it
// on the screen around the camera's look-at point.

#include <gtest/gtest.h>

#include <string>

#include "tests/field/field_fixtures.h"
#include "tests/script/scene_run.h"

namespace field {
namespace {

TEST(FieldScenes, LoadCheckKeepAndDraw) {
    testing_support::GameFolder folder;
    folder.write("stage/field.x", test::fieldMesh(test::square(-10, -10, 10, 10)));
    folder.write(
        "script/init.nut",
        "p <- PorigonManager();\n"
        "function show(what) { print(what + \" \" + p.checkField() + \" \" + p.x + \" \" + p.y + \" \" + p.z); }\n"
        "function onLoad() {\n"
        "    print(loadField(\"stage\\\\missing.x\") + \" \" + loadField(\"stage\\\\field.x\"));\n"
        "    p.x = 0.5; p.y = -3.0; p.z = 0.5; show(\"below\");\n"
        "    p.y = 5.0; show(\"above\");\n"
        "    p.x = 40.0; p.y = -3.0; show(\"beside\");\n"
        "}\n"
        "function onProc() { setNextFilePath(\"script\\\\second.nut\"); setMainLoopEnd(); }\n"
        "function onDraw() {}\nfunction onUnload() {}\n");
    folder.write("script/second.nut",
                 "function onLoad() {\n"
                 "    local p = PorigonManager(); p.x = -2.0; p.y = -1.0; p.z = 3.0;\n"
                 "    print(\"second \" + p.checkField() + \" \" + p.y);\n"
                 "    setCameraIti(0.0, 10.0, -10.0); setCameraSiten(0.0, 0.0, 0.0);\n"
                 "}\n"
                 "function onProc() {}\nfunction onDraw() { drawField(); }\nfunction onUnload() {}\n");
    testing_support::SceneRun run(12);
    EXPECT_EQ(run.boxes, "");
    EXPECT_EQ(run.log,
              "false true\r\nbelow 1 0.5 0.25 0.5\r\nabove -1 0.5 5 0.5\r\nbeside -2 40 -3 0.5\r\nsecond 1 0.25\r\n");
    ASSERT_TRUE(run.lastFrame);
    // The ground fills the middle of the picture, lit from (0, 1/√2, 1/√2): 255 × (0.75 / √2 + 0.25)
    // is 198.98, truncated 198.
    EXPECT_EQ(run.lastFrame->pixel(run.lastFrame->width / 2, run.lastFrame->height / 2) & 0xFFFFFF, 0xC6C6C6u);
}

}  // namespace
}  // namespace field
