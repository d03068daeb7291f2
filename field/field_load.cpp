/*
 * Loads a mesh file as the field. The old field is cleared, and texture names are resolved through
 * the device from the file's folder. Each three vertices become a prepared triangle while the
 * bounds grow, the grid is sized from those bounds, and the quadtree and grid are filled. A
 * refusal logs to stderr and unloads everything, textures included, so a failed load leaves the
 * field empty.
 */
#include "field/field_load.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "field/field_tree.h"
#include "field/field_triangle.h"

namespace field {
namespace {

// The reader's colours are overwritten when the field is drawn; its alpha has no visible effect.
constexpr float kFieldAlpha = 0.5f;

// Textures are looked for beside the field file: its name up to and including the last backslash;
// a bare name looks in the game folder.
std::string_view folderOf(std::string_view fileName) {
    const std::size_t slash = fileName.rfind('\\');
    return slash == std::string_view::npos ? std::string_view() : fileName.substr(0, slash + 1);
}

void loadTextures(FieldData& field, model::XMeshData& record) {
    // A negative material count counts as none, so textureCount is never below 0 after a load.
    field.textureCount = std::max(record.materialCount, 0);
    field.textureHandles.assign(static_cast<std::size_t>(field.textureCount), -1);
    for (std::size_t k = 0; k < field.textureHandles.size(); ++k) {
        // A material without a texture name has no image to look for.
        const std::string& name = k < record.materialTextureNames.size() ? record.materialTextureNames[k] : "";
        if (field.device != nullptr && !name.empty()) field.textureHandles[k] = field.device->findOrLoadTexture(name);
        // The record's handles are replaced by the field's, and this record is what buildFieldTree
        // receives next.
        if (k < record.materialTextureHandles.size()) record.materialTextureHandles[k] = field.textureHandles[k];
    }
}

void makeTriangles(FieldData& field, const model::MeshBuffer& mesh) {
    // Leftover vertices are dropped: for example, 10 vertices make 3 triangles and vertex 9 is
    // ignored.
    field.triangleCount = std::max(mesh.vertexCount, 0) / 3;
    field.triangles.reserve(static_cast<std::size_t>(field.triangleCount));
    for (std::int32_t t = 0; t < field.triangleCount; ++t) {
        D3DVECTOR corners[3];
        for (int k = 0; k < 3; ++k) {
            const platform::D3DLVERTEX& vertex = mesh.vertices[3 * static_cast<std::size_t>(t) + k];
            corners[k] = {vertex.x, vertex.y, vertex.z};
            growBounds(field, corners[k], corners[k]);
        }
        field.triangles.push_back(makeFieldTriangle(corners[0], corners[1], corners[2]));
    }
}

// Columns and rows from the bounds, or why the field is refused.
const char* sizeGrid(FieldData& field) {
    for (const float bound : {field.minX, field.minY, field.minZ, field.maxX, field.maxY, field.maxZ}) {
        if (!std::isfinite(bound)) return "its bounds are not finite";
    }
    // Because the bounds always hold the origin, |min| + |max| equals max - min. Example: minX
    // -3.5 and maxX 10.2 give spanX 13.7 and 14 columns.
    const float spanX = std::fabs(field.minX) + std::fabs(field.maxX);
    const float spanZ = std::fabs(field.minZ) + std::fabs(field.maxZ);
    // The limit is checked in double before the casts below, so those casts only see spans that
    // fit int32.
    if ((std::trunc(spanX) + 1.0) * (std::trunc(spanZ) + 1.0) > kMaxGridCells) return "its grid has too many cells";
    field.columns = static_cast<std::int32_t>(spanX) + 1;
    field.rows = static_cast<std::int32_t>(spanZ) + 1;
    return nullptr;
}

bool refuse(FieldData& field, std::string_view fileName, const char* why) {
    std::fprintf(stderr, "field %.*s refused: %s\n", static_cast<int>(fileName.size()), fileName.data(), why);
    // Passing true releases the textures that loadTextures already took.
    unloadFieldData(field, true);
    return false;
}

}  // namespace

bool loadField(FieldData& field, render3d::GX_D3D* device, std::string_view fileName) {
    // Clearing first means a failed read leaves no field behind.
    unloadFieldData(field, true);
    model::XMeshData record;
    model::MeshBuffer mesh;
    if (!model::readXMesh(record, fileName, mesh, kFieldAlpha)) return false;
    return loadFieldMesh(field, device, fileName, record, mesh);
}

bool loadFieldMesh(FieldData& field, render3d::GX_D3D* device, std::string_view fileName, model::XMeshData& record,
                   const model::MeshBuffer& mesh) {
    unloadFieldData(field, true);
    field.device = device;
    if (device != nullptr) device->setTextureFolder(folderOf(fileName));
    loadTextures(field, record);
    makeTriangles(field, mesh);
    if (const char* why = sizeGrid(field)) return refuse(field, fileName, why);
    field.root = std::make_unique<FieldNode>();
    // The root spans the field's whole X and Z bounds, at depth 0.
    buildFieldTree(field, *field.root, record, mesh, field.minX, field.maxX, field.minZ, field.maxZ, 0);
    if (!fillFieldGrid(field)) return refuse(field, fileName, "its grid lists too many entries");
    // Loading leaves marks of 0 and 1; the checks count from above them.
    field.queryCount = 1;
    return true;
}

void unloadFieldData(FieldData& field, bool releaseTextures) {
    field.triangles = {};
    field.triangleCount = 0;
    field.root.reset();
    // With false, the textures stay in the device's table; the handles are forgotten either way.
    if (releaseTextures && field.device != nullptr) {
        for (const std::int32_t handle : field.textureHandles) {
            if (handle >= 0) field.device->textureTable().releaseTexture(handle);
        }
    }
    field.textureHandles = {};
    field.textureCount = -1;
    field.grid = {};
    field.columns = field.rows = 0;
    // Resetting to 0 rather than to infinities means the next load's bounds always include the
    // origin.
    field.minX = field.minY = field.minZ = field.maxX = field.maxY = field.maxZ = 0.0f;
}

}  // namespace field
