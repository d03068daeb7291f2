// The API's bodies reach the engine through the host they are registered for: its shell (display,
// sound, music, input, camera, mouse, window, the conversions' results), its scenes, its polygon
// objects and boards, its field, its data store and its texts.

#include "script/script_api.h"

#include <string>

#include "field/field_check.h"
#include "field/field_drawing.h"
#include "field/field_load.h"
#include "model/object_manager.h"
#include "render3d/boards.h"
#include "script/class_records.h"
#include "script/conversion_api.h"
#include "script/native_binding.h"
#include "script/script_host.h"

namespace script {

namespace {

using engine::DisplayDevice;

// How far above the field's surface PorigonManager.checkField keeps an object.
constexpr float kFieldMargin = 0.25f;

// PorigonManager.checkField: the instance's position fitted to the field, written back when it moved.
int32_t checkField(field::FieldData& ground, PorigonRecord& record) {
    // The record's position goes into a vector that the field check may move in place, so the
    // record itself changes only when the check reports a move.
    platform::D3DVECTOR p{record.x, record.y, record.z};
    const int32_t result = field::checkFieldPoint(ground, p, kFieldMargin);
    // Only a positive result copies the adjusted point back; zero or a negative result leaves x, y
    // and z as the script last set them, even if p was changed.
    if (result > 0) {
        record.x = p.x;
        record.y = p.y;
        record.z = p.z;
    }
    // The status comes back unchanged, so the script can branch on it after the record has already
    // been updated.
    return result;
}

// Binds PorigonRecord to the script class PorigonManager: each listed pair exposes one member
// under that name, and each method lambda gets the calling instance's record as its first
// argument. objects, ground and shell are captured by reference, so they must stay alive as long
// as this machine can call into them; ScriptHost passes its own members, which outlive every
// machine it creates.
bool registerPorigonManager(squirrel::VirtualMachine& vm, model::ObjectManager& objects, field::FieldData& ground,
                            engine::GameShell& shell) {
    using R = PorigonRecord;
    // addClass's result is passed straight back, so a failed registration here makes
    // registerScriptApi return false before BoardManager or any global function is added.
    return addClass<R>(
        vm, "PorigonManager",
        {{"index", &R::index},
         {"x", &R::x},
         {"y", &R::y},
         {"z", &R::z},
         {"rx", &R::rx},
         {"ry", &R::ry},
         {"rz", &R::rz},
         {"isAlpha", &R::isAlpha},
         {"isMask", &R::isMask},
         {"isObst", &R::isObst},
         {"animeIndex", &R::animeIndex},
         {"animeFrame", &R::animeFrame},
         {"scaleX", &R::scaleX},
         {"scaleY", &R::scaleY},
         {"scaleZ", &R::scaleZ},
         {"colorR", &R::colorR},
         {"colorG", &R::colorG},
         {"colorB", &R::colorB},
         {"colorA", &R::colorA},
         {"isSetColor", &R::isSetColor}},
        {
            method("load", [&objects](R& r, std::string_view path) { return objects.load(r, path); }),
            method("unload", [&objects](R& r) { objects.unload(r); }),
            method("draw", [&objects](R& r) { objects.draw(r); }),
            method("getMaxAnimeFrame", [&objects](R& r, int32_t set) { return objects.getMaxAnimeFrame(r, set); }),
            method("update", [&objects](R& r) { objects.update(r); }),
            method("checkHit", [&objects](R& r, float x1, float y1, float z1, float x2, float y2,
                                          float z2) { return objects.checkHit(r, x1, y1, z1, x2, y2, z2); }),
            method("getHitX", [](R& r) { return r.hitX; }),
            method("getHitY", [](R& r) { return r.hitY; }),
            method("getHitZ", [](R& r) { return r.hitZ; }),
            method("checkObst",
                   [&objects](R& r, int32_t exclude, bool flag) { return objects.checkObst(r, exclude, flag); }),
            method("checkField", [&ground](R& r) { return checkField(ground, r); }),
            method("lookAtCamera", [&shell](R& r) { model::lookAtCamera(r, shell.cameraIti()); }),
        });
}

// Same scheme as PorigonManager for BoardRecord: draw hands the record to the host's board lists,
// and lookAtCamera reads shell.cameraIti() at each call, not at registration, so it sees whatever
// setCameraIti last stored.
bool registerBoardManager(squirrel::VirtualMachine& vm, render3d::BoardLists& boards, engine::GameShell& shell) {
    using R = BoardRecord;
    return addClass<R>(vm, "BoardManager", {{"rote", &R::rote},     {"textureIndex", &R::textureIndex},
                                            {"x", &R::x},           {"y", &R::y},
                                            {"z", &R::z},           {"rx", &R::rx},
                                            {"ry", &R::ry},         {"rz", &R::rz},
                                            {"top", &R::top},       {"left", &R::left},
                                            {"bottom", &R::bottom}, {"right", &R::right},
                                            {"scaleX", &R::scaleX}, {"scaleY", &R::scaleY},
                                            {"scaleZ", &R::scaleZ}, {"colorR", &R::colorR},
                                            {"colorG", &R::colorG}, {"colorB", &R::colorB},
                                            {"colorA", &R::colorA}, {"effectType", &R::effectType}},
                       {
                           method("draw", [&boards](R& r) { boards.draw(r); }),
                           method("lookAtCamera", [&shell](R& r) { render3d::lookAtCamera(r, shell.cameraIti()); }),
                       });
}

// drawTextureFirst or drawTextureLast (`queue`): a screen picture from the scripts' sixteen
// arguments, ten ints then six floats.
auto pictureFunction(engine::GameShell& shell, void (DisplayDevice::*queue)(const DisplayDevice::Picture&)) {
    // Returns one lambda per queue, with the shell captured by reference and the member pointer by
    // value. Each call builds a Picture from the sixteen arguments in order: the ten ints as slot,
    // x, y, width, height, angle and the source rectangle, then colour r, g, b, a and the pivot.
    // It then hands the Picture to the chosen DisplayDevice queue, so drawTextureFirst and
    // drawTextureLast share one signature and identical argument checks.
    return [&shell, queue](int32_t slot, int32_t x, int32_t y, int32_t width, int32_t height, int32_t angle,
                           int32_t srcLeft, int32_t srcTop, int32_t srcRight, int32_t srcBottom, float r, float g,
                           float b, float a, float pivotX, float pivotY) {
        (shell.displayDevice().*
         queue)({slot, x, y, width, height, angle, srcLeft, srcTop, srcRight, srcBottom, r, g, b, a, pivotX, pivotY});
    };
}

}  // namespace

// Registers the two classes and then every global function on one machine. The && chain stops at
// the first registration that fails and returns false, leaving the rest unregistered;
// ScriptHost::startMachine calls this for each new scene machine.
bool registerScriptApi(squirrel::VirtualMachine& vm, ScriptHost& host) {
    // The host's subsystems are looked up once and captured by reference in the lambdas below;
    // they belong to the host, so they outlive every machine the host creates and destroys.
    engine::GameShell& shell = host.shell();
    DataStore& store = host.dataStore();
    TextOverlay& texts = host.textOverlay();
    // buttonOf is a local of this function, so getInputButton copies it by value. It guards the
    // script's index against the sampled button array, returning false for a negative n or one at
    // or past its size (for example n = -1 or n = size) instead of reading outside it.
    const auto buttonOf = [&shell](int32_t n) {
        // The tick state is sampled at every call, so each query answers for the current tick.
        const engine::TickState state = shell.inputSampler().tickState();
        return n >= 0 && n < static_cast<int32_t>(state.buttons.size()) && state.buttons[n];
    };
    // Apart from getInputButton, every global below is a thin forward: the script gets back
    // exactly what the shell, device, store or overlay returns, with no checks beyond the
    // binding's argument types.
    return registerPorigonManager(vm, host.objects(), host.field(), shell) &&
           registerBoardManager(vm, host.objects().boardLists(), shell) &&
           addFunction(vm, "setNextFilePath", [&host](std::string_view path) { host.setNextFilePath(path); }) &&
           addFunction(vm, "setMainLoopEnd", [&host] { host.setMainLoopEnd(); }) &&
           addFunction(vm, "setTitle", [&shell](std::string_view text) { shell.setTitle(text); }) &&
           addFunction(vm, "setCameraIti", [&shell](float x, float y, float z) { shell.setCameraIti(x, y, z); }) &&
           addFunction(vm, "setCameraSiten", [&shell](float x, float y, float z) { shell.setCameraSiten(x, y, z); }) &&
           addFunction(vm, "getMouseX", [&shell] { return shell.mouse().x; }) &&
           addFunction(vm, "getMouseY", [&shell] { return shell.mouse().y; }) &&
           addFunction(vm, "getMouseLButton", [&shell] { return shell.mouse().leftButton; }) &&
           addFunction(vm, "getMouseRButton", [&shell] { return shell.mouse().rightButton; }) &&
           addFunction(vm, "getInputUp", [&shell] { return shell.inputSampler().tickState().up; }) &&
           addFunction(vm, "getInputDown", [&shell] { return shell.inputSampler().tickState().down; }) &&
           addFunction(vm, "getInputLeft", [&shell] { return shell.inputSampler().tickState().left; }) &&
           addFunction(vm, "getInputRight", [&shell] { return shell.inputSampler().tickState().right; }) &&
           addFunction(vm, "getInputButton", [buttonOf](int32_t n) { return buttonOf(n); }) &&
           addFunction(vm, "loadWave",
                       [&shell](std::string_view name) { return shell.soundDevice().loadWave(name); }) &&
           addFunction(vm, "unloadWave", [&shell](int32_t handle) { shell.soundDevice().unloadWave(handle); }) &&
           addFunction(vm, "playWave", [&shell](int32_t handle) { shell.soundDevice().playWave(handle); }) &&
           addFunction(vm, "stopWave", [&shell](int32_t handle) { shell.soundDevice().stopWave(handle); }) &&
           addFunction(vm, "loadMidi",
                       [&shell](std::string_view name) { return shell.musicDevice().loadMidi(name); }) &&
           addFunction(vm, "unloadMidi", [&shell] { shell.musicDevice().unloadMidi(); }) &&
           addFunction(vm, "playMidi", [&shell](int32_t start) { shell.musicDevice().playMidi(start); }) &&
           addFunction(vm, "stopMidi", [&shell] { shell.musicDevice().stopMidi(); }) &&
           addFunction(vm, "setMidiValume",
                       [&shell](int32_t duration) { shell.musicDevice().setMidiValume(duration); }) &&
           addFunction(vm, "loadTexture",
                       [&shell](int32_t slot, std::string_view name) {
                           // The script picks the slot, and the same number later selects the
                           // texture in the picture functions and in unloadTexture. The
                           // conversions below follow a call-then-read pattern: each getter reads
                           // the shell's conversionResults, so it answers for whichever conversion
                           // ran last. loadField is handed host.display3D(), which is null when
                           // gameStart found no 3D display.
                           return shell.displayDevice().loadTexture(slot, name);
                       }) &&
           addFunction(vm, "drawTextureFirst", pictureFunction(shell, &DisplayDevice::drawTextureFirst)) &&
           addFunction(vm, "drawTextureLast", pictureFunction(shell, &DisplayDevice::drawTextureLast)) &&
           addFunction(vm, "unloadTexture", [&shell](int32_t slot) { shell.displayDevice().unloadTexture(slot); }) &&
           addFunction(vm, "convert3Dto2D",
                       [&shell](float x, float y, float z) { return convert3Dto2D(shell, x, y, z); }) &&
           addFunction(vm, "get3Dto2DX", [&shell] { return shell.conversionResults().screenPoint.x; }) &&
           addFunction(vm, "get3Dto2DY", [&shell] { return shell.conversionResults().screenPoint.y; }) &&
           addFunction(vm, "convert2Dto3D",
                       [&shell](int32_t sx, int32_t sy, float depth) { return convert2Dto3D(shell, sx, sy, depth); }) &&
           addFunction(vm, "get2Dto3DX", [&shell] { return shell.conversionResults().worldPoint.x; }) &&
           addFunction(vm, "get2Dto3DY", [&shell] { return shell.conversionResults().worldPoint.y; }) &&
           addFunction(vm, "get2Dto3DZ", [&shell] { return shell.conversionResults().worldPoint.z; }) &&
           addFunction(vm, "findNearMousePos", [&shell, &host] { return findNearMousePos(shell, host.objects()); }) &&
           addFunction(vm, "getFindResultX", [&shell] { return shell.conversionResults().findResult.x; }) &&
           addFunction(vm, "getFindResultY", [&shell] { return shell.conversionResults().findResult.y; }) &&
           addFunction(vm, "getFindResultZ", [&shell] { return shell.conversionResults().findResult.z; }) &&
           addFunction(vm, "getFindResultDis", [&shell] { return shell.conversionResults().findResult.distance; }) &&
           addFunction(
               vm, "loadField",
               [&host](std::string_view name) { return field::loadField(host.field(), host.display3D(), name); }) &&
           addFunction(vm, "unloadField", [&host] { field::unloadField(host.field()); }) &&
           addFunction(vm, "drawField", [&host, &shell] { field::drawField(host.field(), shell.cameraSiten()); }) &&
           addFunction(vm, "setData",
                       [&store](std::string_view key, std::string_view value) { store.setData(key, value); }) &&
           addFunction(vm, "getData", [&store](std::string_view key) { return store.getData(key); }) &&
           addFunction(vm, "clearData", [&store] { store.clearData(); }) &&
           addFunction(vm, "loadData", [&store](std::string_view name) { return store.loadData(name); }) &&
           addFunction(vm, "saveData", [&store](std::string_view name) { return store.saveData(name); }) &&
           addFunction(vm, "getLoadData", [&store] { return store.loadText(); }) &&
           addFunction(vm, "drawText",
                       [&texts](std::string_view text, int32_t x, int32_t y, int32_t size, int32_t r, int32_t g,
                                int32_t b) { texts.drawText(text, x, y, size, r, g, b); }) &&
           addFunction(vm, "setDebugMsg", [&texts](std::string_view text) { texts.setDebugMsg(text); });
}

}  // namespace script
