// The script API as scenes see it: every global function and class method with arguments of the
// right types gives its result type and takes an extra argument without complaint; with a wrong
// type it raises "Incorrect function argument" and does nothing. One scene runs every case and
// prints one line per case into the log.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "scene_run.h"

namespace {

using testing_support::GameFolder;
using testing_support::SceneRun;

struct ApiCase {
    const char* call;       // the callee: a global function, or a method of the instance `p` or `b`
    const char* arguments;  // of the right types
    const char* wrong;      // the same with one of the wrong type; nullptr when it takes none
    const char* result;     // typeof the result
};

// Every global function in registration order, then the methods of the two classes.
const std::vector<ApiCase> kCases = {
    {"setNextFilePath", "\"script\\\\x.nut\"", "1", "null"},
    {"setMainLoopEnd", "", nullptr, "null"},
    {"setTitle", "\"title\"", "1.0", "null"},
    {"setCameraIti", "1.0, 2.0, 3.0", "1, 2, 3", "null"},
    {"setCameraSiten", "1.0, 2.0, 3.0", "1.0, 2.0, 3", "null"},
    {"getMouseX", "", nullptr, "integer"},
    {"getMouseY", "", nullptr, "integer"},
    {"getMouseLButton", "", nullptr, "bool"},
    {"getMouseRButton", "", nullptr, "bool"},
    {"getInputUp", "", nullptr, "bool"},
    {"getInputDown", "", nullptr, "bool"},
    {"getInputLeft", "", nullptr, "bool"},
    {"getInputRight", "", nullptr, "bool"},
    {"getInputButton", "0", "0.0", "bool"},
    {"loadWave", "\"wave\\\\a.wav\"", "null", "integer"},
    {"unloadWave", "0", "\"0\"", "null"},
    {"playWave", "1", "1.0", "null"},
    {"stopWave", "1", "true", "null"},
    {"loadMidi", "\"midi\\\\a.mid\"", "1", "bool"},
    {"unloadMidi", "", nullptr, "null"},
    {"playMidi", "0", "0.0", "null"},
    {"stopMidi", "", nullptr, "null"},
    {"setMidiValume", "1000", "1000.0", "null"},
    {"loadTexture", "0, \"missing.bmp\"", "0.0, \"missing.bmp\"", "bool"},
    {"drawTextureFirst", "0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1.0, 1.0, 1.0, 1.0, 0.5, 0.5",
     "0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1.0, 1.0, 1.0, 1, 0.5, 0.5", "null"},
    {"drawTextureLast", "0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1.0, 1.0, 1.0, 1.0, 0.5, 0.5",
     "0, 1, 2, 3, 4, 5, 6, 7, 8, 9.0, 1.0, 1.0, 1.0, 1.0, 0.5, 0.5", "null"},
    {"unloadTexture", "0", "\"0\"", "null"},
    {"convert3Dto2D", "1.0, 2.0, 3.0", "1.0, 2, 3.0", "bool"},
    {"get3Dto2DX", "", nullptr, "integer"},
    {"get3Dto2DY", "", nullptr, "integer"},
    {"convert2Dto3D", "1, 2, 3.0", "1, 2, 3", "bool"},
    {"get2Dto3DX", "", nullptr, "float"},
    {"get2Dto3DY", "", nullptr, "float"},
    {"get2Dto3DZ", "", nullptr, "float"},
    {"findNearMousePos", "", nullptr, "integer"},
    {"getFindResultX", "", nullptr, "float"},
    {"getFindResultY", "", nullptr, "float"},
    {"getFindResultZ", "", nullptr, "float"},
    {"getFindResultDis", "", nullptr, "float"},
    {"loadField", "\"field.x\"", "1", "bool"},
    {"unloadField", "", nullptr, "null"},
    {"drawField", "", nullptr, "null"},
    {"setData", "\"key\", \"value\"", "\"key\", 1", "null"},
    {"getData", "\"key\"", "1", "string"},
    {"clearData", "", nullptr, "null"},
    {"loadData", "\"missing.dat\"", "1", "bool"},
    {"saveData", "\"save.dat\"", "1", "bool"},
    {"getLoadData", "", nullptr, "string"},
    {"drawText", "\"text\", 1, 2, 14, 255, 255, 255", "\"text\", 1, 2, 14, 255, 255, 255.0", "null"},
    {"setDebugMsg", "\"debug\"", "1", "null"},
    {"p.load", "\"model\\\\a.cha\"", "1", "bool"},
    {"p.unload", "", nullptr, "null"},
    {"p.draw", "", nullptr, "null"},
    {"p.getMaxAnimeFrame", "0", "0.0", "float"},
    {"p.update", "", nullptr, "null"},
    {"p.checkHit", "1.0, 2.0, 3.0, 4.0, 5.0, 6.0", "1.0, 2.0, 3.0, 4.0, 5.0, 6", "bool"},
    {"p.getHitX", "", nullptr, "float"},
    {"p.getHitY", "", nullptr, "float"},
    {"p.getHitZ", "", nullptr, "float"},
    {"p.checkObst", "0, true", "0, 1", "integer"},
    {"p.checkField", "", nullptr, "integer"},
    {"p.lookAtCamera", "", nullptr, "null"},
    {"b.draw", "", nullptr, "null"},
    {"b.lookAtCamera", "", nullptr, "null"},
};

// The scene: for each case, one line "CALLEE RESULT-TYPE EXTRA-ARGUMENT-TYPE WRONG-ERROR". The scene
// it names next and its own end are undone at the end, so the run goes on.
std::string apiScene() {
    std::ostringstream scene;
    scene << "function line(callee, call, extra, wrong) {\n"
             "    local result = typeof call(), withExtra = typeof extra(), error = \"-\";\n"
             "    if (wrong) try { wrong(); } catch (e) { error = e; }\n"
             "    print(callee + \" \" + result + \" \" + withExtra + \" \" + error);\n"
             "}\n"
             "function onLoad() {\n"
             "    local p = PorigonManager(), b = BoardManager();\n";
    for (const ApiCase& c : kCases) {
        const std::string arguments = c.arguments;
        const std::string extra = arguments.empty() ? "\"extra\"" : arguments + ", \"extra\"";
        scene << "    line(\"" << c.call << "\", function() : (p, b) { return " << c.call << "(" << arguments
              << "); }, function() : (p, b) { return " << c.call << "(" << extra << "); }, ";
        if (c.wrong) {
            scene << "function() : (p, b) { " << c.call << "(" << c.wrong << "); }";
        } else {
            scene << "null";
        }
        scene << ");\n";
    }
    scene << "    setNextFilePath(\"\");\n"
             "}\n"
             "function onProc() {}\nfunction onDraw() {}\nfunction onUnload() {}\n";
    return scene.str();
}

TEST(ScriptApi, EveryFunctionChecksItsArgumentsAndGivesItsResultType) {
    GameFolder folder;
    folder.write("script/init.nut", apiScene());
    SceneRun run(2);
    EXPECT_EQ(run.boxes, "");
    std::istringstream log(run.log);
    for (const ApiCase& c : kCases) {
        SCOPED_TRACE(c.call);
        std::string line;
        ASSERT_TRUE(std::getline(log, line)) << "no line for this case";
        const std::string wrong = c.wrong ? "Incorrect function argument" : "-";
        EXPECT_EQ(line, std::string(c.call) + " " + c.result + " " + c.result + " " + wrong + "\r");
    }
}

// Besides the API, a scene's machine has the two classes, the global `ext` and the libraries.
TEST(ScriptApi, SceneMachineHasTheClassesExtAndTheLibraries) {
    GameFolder folder;
    folder.write("script/init.nut",
                 "function onLoad() {\n"
                 "    local classes = 0;\n"
                 "    foreach (name, value in getroottable()) if (typeof value == \"class\") ++classes;\n"
                 "    print(typeof blob + \" \" + typeof file + \" \" + typeof sqrt + \" \" + typeof regexp);\n"
                 "    print(classes + \" \" + (\"PorigonManager\" in getroottable()) + \" \" +\n"
                 "          (\"BoardManager\" in getroottable()) + \" \" + ext);\n"
                 "}\n"
                 "function onProc() {}\nfunction onDraw() {}\nfunction onUnload() {}\n");
    SceneRun run(2);
    EXPECT_EQ(run.boxes, "");
    EXPECT_EQ(run.log, "class class function class\r\n6 true true .nut\r\n");  // blob, file, stream, regexp, the two
}

// Members read with their types and take the writes the engine's conversions give.
TEST(ScriptApi, ClassMembersStartAtTheirDefaultsAndConvertWhatIsWritten) {
    GameFolder folder;
    folder.write("script/init.nut",
                 "function onLoad() {\n"
                 "    local p = PorigonManager(), b = BoardManager();\n"
                 "    print(p.index + \" \" + p.isObst + \" \" + p.scaleX + \" \" + p.colorA + \" \" + p.isSetColor);\n"
                 "    print(b.textureIndex + \" \" + b.scaleX + \" \" + b.colorR + \" \" + b.effectType);\n"
                 "    p.x = 3; p.index = 2.7; p.y = \"s\"; p.isAlpha = 1;\n"
                 "    print(p.x + typeof p.x + \" \" + p.index + \" \" + p.y + \" \" + p.isAlpha);\n"
                 "    local q = clone p; q.x = 5.0;\n"
                 "    print(p.x + \" \" + q.x + \" \" + q.index);\n"
                 "}\n"
                 "function onProc() {}\nfunction onDraw() {}\nfunction onUnload() {}\n");
    SceneRun run(2);
    EXPECT_EQ(run.boxes, "");
    EXPECT_EQ(run.log, "-1 true 1 1 false\r\n-1 0 1 0\r\n3float 2 0 false\r\n3 5 2\r\n");
}

}  // namespace
