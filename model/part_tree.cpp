/*
 * Loads a part file into a PartTree. Each load first resets all 100 parts, handing their textures
 * back to the table. It then parses the image with parsePartFile and copies each record into the
 * part at the same index. For each used part with an .x name, it reads the mesh (and the outline
 * hull when asked) through the shared parse record and asks the texture table for the texture. The
 * first failure shows one message box and stops the load, and the parts copied before it stay in
 * the tree.
 */
#include "model/part_tree.h"

#include <cstdio>
#include <string>

#include "model/folder_prefixes.h"
#include "model/game_file_bytes.h"

namespace model {
namespace {

// More than any part file needs: the header and 100 records.
constexpr std::size_t kPartFileReadLimit = part_layout::kHeaderBytes + kMaxParts * part_layout::kRecordBytes;

D3DVECTOR vectorOf(const Float3& v) {
    return {v[0], v[1], v[2]};
}

// Textures are released before the part is overwritten, because the reset loses their handles.
// meshSource goes back to the part's own index, so after a reset each part shows its own mesh.
void resetPart(ModelPart& part, int index, const ModelServices& services) {
    if (services.textures != nullptr) {
        if (part.mesh.textureHandle >= 0) services.textures->releaseTexture(part.mesh.textureHandle);
        if (part.outlineMesh.textureHandle >= 0) services.textures->releaseTexture(part.outlineMesh.textureHandle);
    }
    part = ModelPart{};
    part.meshSource = index;
}

void showError(const ModelServices& services, std::string_view text) {
    if (services.showError) services.showError(text, kLoadFailedCaption);
}

void showNotFound(const ModelServices& services, std::string_view what) {
    showError(services, std::string(what) + "が見つかりませんでした。");
}

// The record's animRotation and jointPoint are not copied. The animation state is zeroed instead,
// so a freshly loaded part starts unposed.
void copyRecord(const PartRecord& record, ModelPart& part) {
    part.used = record.used;
    part.name = nameText(record.name);
    part.xFileName = nameText(record.xFileName);
    part.parent = record.parent;
    part.children = record.children;
    part.axisX = vectorOf(record.axisX);
    part.axisY = vectorOf(record.axisY);
    part.axisZ = vectorOf(record.axisZ);
    part.baseRotation = vectorOf(record.baseRotation);
    part.pivot = vectorOf(record.pivot);
    part.position = vectorOf(record.position);
    part.animRotation = {};
    part.animOffset = {};
}

}  // namespace

// A new tree agrees with a reset one on meshSource: part i shows mesh i.
PartTree::PartTree() {
    for (int i = 0; i < kMaxParts; ++i) parts[i].meshSource = i;
}

void resetTree(PartTree& tree, const ModelServices& services) {
    for (int i = 0; i < kMaxParts; ++i) resetPart(tree.parts[i], i, services);
    tree.rootIndex = -1;
    tree.hasOutline = false;
    tree.drawPosition = {};
}

bool requestMeshTexture(MeshBuffer& mesh, const ModelServices& services) {
    if (services.textures == nullptr) return true;
    return services.textures->findModelTexture(mesh.textureName, mesh.textureHandle);
}

namespace {

// Records are copied in file order, so with lastPartIndex 3 only parts 0 … 3 are filled and parts
// 4 … 99 stay as the reset left them. treeScale and scaleDelta are set back only when every mesh
// and texture loaded.
bool loadRecords(PartTree& tree, std::string_view name, std::string_view bytes, bool withOutline, float thickness,
                 const ModelServices& services) {
    tree.fileName = name;
    const PartFileParse parse = parsePartFile(bytes);
    if (!parse.accepted()) {
        // A refused image is reported twice: the parser's reason on standard error, and a message
        // box that names only the file.
        std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(name.size()), name.data(), parse.refusal.c_str());
        showError(services, name);
        return false;
    }
    tree.rootIndex = parse.file.rootIndex;
    for (std::size_t i = 0; i < parse.file.records.size(); ++i) {
        ModelPart& part = tree.parts[i];
        copyRecord(parse.file.records[i], part);
        // Parts not marked 1, or without an .x name, keep their copied fields but get no mesh.
        if (part.used != 1 || part.xFileName.empty()) continue;
        const std::string path = folderPrefixes().xFile + part.xFileName;
        const bool read =
            withOutline ? readXMeshWithOutline(sharedParseRecord(), path, part.mesh, part.outlineMesh, thickness, 1.0f)
                        : readXMesh(sharedParseRecord(), path, part.mesh, 1.0f);
        if (!read) {
            showNotFound(services, path);
            return false;
        }
        // The texture request comes only after the read, because the name it asks for comes from
        // the mesh just read.
        if (!requestMeshTexture(part.mesh, services)) {
            showNotFound(services, part.mesh.textureName);
            return false;
        }
    }
    tree.treeScale = 1.0f;
    tree.scaleDelta = {};
    return true;
}

}  // namespace

bool loadPartFileBytes(PartTree& tree, std::string_view name, std::string_view bytes, bool withOutline, float thickness,
                       const ModelServices& services) {
    // Resetting before the parse means a failed load leaves nothing of the previous model in the
    // tree.
    resetTree(tree, services);
    tree.hasOutline = withOutline;
    return loadRecords(tree, name, bytes, withOutline, thickness, services);
}

bool loadPartFile(PartTree& tree, std::string_view name, bool withOutline, float thickness,
                  const ModelServices& services) {
    resetTree(tree, services);
    tree.hasOutline = withOutline;
    // Only the header and the records are read; whatever follows them is not looked at.
    const GameFileBytes file = readGameFileStart(folderPrefixes().partFile + std::string(name), kPartFileReadLimit);
    if (!file.opened) {
        showError(services, name);
        return false;
    }
    return loadRecords(tree, name, file.bytes, withOutline, thickness, services);
}

}  // namespace model
