/*
 * Fills an object from a definition: loadDefinition resets it and marks it loaded, hands each
 * entry to the virtual handleKey chain (CHARA, then OBJECT, then OBJECTBASE), and calls the
 * virtual build. Build loads the part file or the .x model, and through the virtual setScale
 * OBJECT loads its hit shape; CHARA then loads its named animation sets. The folder prefixes are
 * global state, so every build sets them to the definition's folder before reading files. release
 * undoes each level, and resetObject calls it only for a loaded object.
 */
#include "model/objects.h"

#include <cstdio>

#include "model/c_numbers.h"
#include "model/folder_prefixes.h"
#include "model/game_file_bytes.h"

namespace model {
namespace {

// Without a texture table, only the file prefixes change.
void setAllFolderPrefixes(const std::string& folder, const ModelServices& services) {
    FolderPrefixes& prefixes = folderPrefixes();
    prefixes.partFile = prefixes.xFile = prefixes.animeFile = folder;
    if (services.textures != nullptr) services.textures->setTextureFolder(folder);
}

bool endsWithMdl(const std::string& name) {
    return name.size() >= 3 && name.compare(name.size() - 3, 3, "mdl") == 0;
}

}  // namespace

OBJECTBASE::OBJECTBASE(const ModelServices& services) : services_(services) {}

OBJECTBASE::~OBJECTBASE() {
    // Inside this destructor a virtual call reaches only OBJECTBASE::release; the derived
    // destructors call resetObject first so that their own release runs.
    resetObject(*this);
    resetTree(tree, services_);
}

bool OBJECTBASE::build() {
    isXModel = !endsWithMdl(modelName);
    // Divided by the scale so the outline stays kOutlineThickness wide once the tree is scaled.
    // Example: scale 2 gives 0.0625.
    const float thickness = kOutlineThickness / scale;
    if (!isXModel) {
        setAllFolderPrefixes(definitionDir, services_);
        if (!loadPartFile(tree, modelName, true, thickness, services_)) return false;
        setScale(scale);
        return true;
    }
    // The one-part dummy tree is read from its own folder, then the prefixes go back to the
    // definition's folder so that the .x file and its textures are found there.
    setAllFolderPrefixes(std::string(kDummyFolder), services_);
    if (!loadPartFile(tree, kDummyModel, false, thickness, services_)) return false;
    setAllFolderPrefixes(definitionDir, services_);
    ModelPart& part = tree.parts[0];
    if (!readXMeshWithOutline(sharedParseRecord(), definitionDir + modelName, part.mesh, part.outlineMesh, thickness,
                              1.0f))
        return false;
    tree.hasOutline = true;
    if (!requestMeshTexture(part.mesh, services_)) return false;
    part.used = 1;
    // Virtual: for OBJECT and CHARA this also builds the hit shape.
    setScale(scale);
    return true;
}

void OBJECTBASE::release() {
    modelName.clear();
    resetTree(tree, services_);
}

int OBJECTBASE::handleKey(std::string_view key, const DefinitionValues& values, std::int32_t) {
    if (key == "MODEL") {
        modelName = values[0];
        return 1;
    }
    if (key == "SCALE") {
        scale = textToFloat(values[0]);
        return 1;
    }
    return 0;
}

void OBJECTBASE::setScale(float s) {
    scale = s;
    tree.treeScale = s;
}

float OBJECTBASE::getScale() const {
    return scale;
}

OBJECT::OBJECT(const ModelServices& services) : OBJECTBASE(services) {}

OBJECT::~OBJECT() {
    resetObject(*this);
}

bool OBJECT::build() {
    // The model load's result is dropped, so a definition with a broken model still loads.
    OBJECTBASE::build();
    return true;
}

void OBJECT::release() {
    OBJECTBASE::release();
    boxPath.clear();
    resetHitShape(hitShape);
    boxOffset = {};
}

int OBJECT::handleKey(std::string_view key, const DefinitionValues& values, std::int32_t count) {
    if (const int handled = OBJECTBASE::handleKey(key, values, count); handled != 0) return handled;
    if (key != "BOX") return 0;
    boxPath = definitionDir + values[0];
    // Missing offsets count as 0. Example: count 2 sets only the x offset from values[1].
    for (int axis = 0; axis < 3; ++axis) boxOffset[axis] = count > axis + 1 ? textToFloat(values[axis + 1]) : 0.0f;
    return 1;
}

void OBJECT::setScale(float s) {
    OBJECTBASE::setScale(s);
    if (boxPath.empty()) return;
    // The shape is built at the new scale, but its offset is set unscaled from boxOffset.
    loadHitShape(hitShape, boxPath, s);
    hitShape.offset = {boxOffset[0], boxOffset[1], boxOffset[2]};
}

CHARA::CHARA(const ModelServices& services) : OBJECT(services) {}

CHARA::~CHARA() {
    resetObject(*this);
}

bool CHARA::build() {
    // Calls OBJECTBASE::build directly and ignores its result; the sets load into the tree it
    // built.
    OBJECTBASE::build();
    animeIndex = 0;
    animeFrame = 0;
    for (int i = 0; i < kAnimeSetCount; ++i) {
        if (animeNames[i].empty()) continue;
        if (!loadAnimeFile(animeSet(i), tree, animeNames[i])) return false;
    }
    return true;
}

AnimeSet& CHARA::animeSet(int index) {
    // Made on first use, so unnamed sets cost no memory.
    if (!animeSets[index]) animeSets[index] = std::make_unique<AnimeSet>();
    return *animeSets[index];
}

std::int32_t CHARA::frameCount(int index) const {
    return animeSets[index] ? animeSets[index]->frameCount : 0;
}

void CHARA::release() {
    OBJECT::release();
    for (int i = 0; i < kAnimeSetCount; ++i) {
        animeNames[i].clear();
        animeSets[i].reset();
    }
    animeIndex = 0;
    animeFrame = 0;
}

int CHARA::handleKey(std::string_view key, const DefinitionValues& values, std::int32_t count) {
    if (const int handled = OBJECT::handleKey(key, values, count); handled != 0) return handled;
    if (key != "ANIME") return 0;
    // An index outside the sets, or no file name, is ignored.
    const std::int32_t index = textToInt(values[0]);
    // Still answers 1, so an ignored entry neither reaches the base classes nor fails the load.
    if (index >= 0 && index < kAnimeSetCount && count >= 2 && !values[1].empty()) animeNames[index] = values[1];
    return 1;
}

void resetObject(OBJECTBASE& object) {
    object.posX = object.posY = object.posZ = 0;
    object.rotX = object.rotY = object.rotZ = 0;
    object.isXModel = false;
    object.scale = 1.0f;
    object.modelName.clear();
    // The fields above are reset even for an object never loaded; release runs only once per load.
    if (object.loaded) {
        object.release();
        object.loaded = false;
    }
}

namespace {

bool handleDefinition(OBJECTBASE& object, std::string_view path, std::string_view text) {
    // Set before the entries, because "BOX" builds its path from it.
    object.definitionDir = definitionDirectory(path);
    for (const DefinitionEntry& entry : parseDefinitionText(text).entries) {
        if (object.handleKey(entry.key, entry.values, entry.count) == -1) return false;
    }
    return object.build();
}

}  // namespace

bool loadDefinitionText(OBJECTBASE& object, std::string_view path, std::string_view text) {
    resetObject(object);
    object.loaded = true;
    return handleDefinition(object, path, text);
}

bool loadDefinition(OBJECTBASE& object, std::string_view path) {
    resetObject(object);
    // Marked loaded before the read, so a file that cannot be read still leaves the object for the
    // next resetObject to release.
    object.loaded = true;
    const GameFileBytes file = readGameFileBytes(path, kMaxDefinitionBytes);
    if (!file.opened) return false;
    if (file.tooLarge) {
        std::fprintf(stderr, "%.*s: a model definition larger than %zu bytes is not read\n",
                     static_cast<int>(path.size()), path.data(), kMaxDefinitionBytes);
        return false;
    }
    return handleDefinition(object, path, file.bytes);
}

}  // namespace model
