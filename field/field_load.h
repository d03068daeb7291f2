#pragma once
// Loading and unloading the field. A field file is a text .x mesh whose first mesh is the ground;
// its materials' textures are looked up in the file's own folder.

#include <string_view>

#include "field/field_data.h"
#include "model/x_mesh.h"

namespace field {

// Script function loadField: the field before is unloaded first; then the mesh of fileName (a game
// path) becomes the field, its textures loaded into device's table (none without a device). False,
// with the field left empty, when the file cannot be opened or the field is refused: bounds that are
// not finite, or a grid beyond kMaxGridCells cells or kMaxGridEntries entries.
bool loadField(FieldData& field, render3d::GX_D3D* device, std::string_view fileName);

// The steps of loadField after the read: record and mesh are what the reader made of fileName's text
// (with alpha 0.5); the record's texture handles are filled. The same results as loadField.
bool loadFieldMesh(FieldData& field, render3d::GX_D3D* device, std::string_view fileName, model::XMeshData& record,
                   const model::MeshBuffer& mesh);

// Empties the field; with releaseTextures its texture references go back to the device's table
// (not when the display is gone).
void unloadFieldData(FieldData& field, bool releaseTextures);

// Script function unloadField.
inline void unloadField(FieldData& field) {
    unloadFieldData(field, true);
}

}  // namespace field
