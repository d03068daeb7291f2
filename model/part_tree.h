#pragma once
// The in-memory model: a tree of up to 100 parts, each with its own mesh and outline, loaded from a
// part file, and the state the animation and the drawing write into it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/model_services.h"
#include "model/part_file.h"
#include "model/x_mesh.h"
#include "platform/device3d/d3d_types.h"

namespace model {

using platform::D3DMATRIX;

struct ModelPart {
    // From the part record.
    std::uint8_t used = 0;  // 1: a part in use, whose mesh is loaded
    std::string name;       // not used by the engine
    std::string xFileName;  // behind the .x-file prefix; empty for a part without a mesh
    std::int32_t parent = -1;
    std::array<std::int32_t, kChildCount> children = PartRecord::filledChildren();
    D3DVECTOR axisX{1, 0, 0}, axisY{0, 1, 0}, axisZ{0, 0, 1};  // the animation's rotation axes
    D3DVECTOR baseRotation{};                                  // whole degrees about X, Y, Z
    D3DVECTOR pivot{};                                         // the joint the part turns about
    D3DVECTOR position{};
    // Written by the animation.
    D3DVECTOR animRotation{};  // whole degrees about axisX, axisY, axisZ
    D3DVECTOR animOffset{};
    std::int32_t meshSource = 0;  // the part whose mesh is drawn here; any value a file gives
    // Written by the drawing.
    D3DVECTOR jointPoint{}, worldJoint{};
    D3DMATRIX rotationMatrix{}, worldMatrix{};
    MeshBuffer mesh;
    MeshBuffer outlineMesh;  // only when the tree has outlines
};

struct PartTree {
    std::string fileName;  // the part file name as given, without folder
    std::int32_t rootIndex = -1;
    std::array<ModelPart, kMaxParts> parts;
    float treeScale = 1.0f;
    std::array<float, 3> scaleDelta{};  // per-draw extra scale minus 1
    std::array<float, 3> drawPosition{};
    bool hasOutline = false;
    std::array<float, 6> drawPlacement{};  // per-draw position and rotation

    PartTree();
};

// Every part reset (their textures given back to the table when there is one), no root, no
// outlines, drawPosition zero.
void resetTree(PartTree& tree, const ModelServices& services);

// The caption of every model load's message box.
inline constexpr std::string_view kLoadFailedCaption = "ファイルが読み込めませんでした。";

// Loads part-file prefix + name and every part's mesh (with outlines `thickness` thick when
// withOutline) into tree. False after a message box naming what failed: the part file (missing or
// refused), a part's .x file, or a part's texture.
bool loadPartFile(PartTree& tree, std::string_view name, bool withOutline, float thickness,
                  const ModelServices& services);
// The same over the part file's bytes in memory (the meshes are still files).
bool loadPartFileBytes(PartTree& tree, std::string_view name, std::string_view bytes, bool withOutline, float thickness,
                       const ModelServices& services);

// Asks the texture table for a mesh's texture; true without a table or without a name.
bool requestMeshTexture(MeshBuffer& mesh, const ModelServices& services);

}  // namespace model
