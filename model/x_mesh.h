#pragma once
// Text .x meshes: the parse record of one mesh (XMeshData), the drawable triangle list made from it
// (MeshBuffer), and the readers that fill both from a file or from bytes in memory.
//
// The reader is a line-and-token scanner, not a parser of the .x grammar: it finds the lines that
// begin with the names of the standard templates and reads the numbers that follow in the order
// those templates write them (x_mesh_scanner.h). Only the first mesh of a file is read; frames,
// transforms and every other template are never looked at.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device3d/d3d_types.h"

namespace model {

using platform::D3DLVERTEX;
using platform::D3DVECTOR;

struct D3DCOLORVALUE {
    float r = 0, g = 0, b = 0, a = 0;
};

// Direct3D 7's material record. A .x Material body fills it as follows: faceColor → ambient, power
// → power, specularColor → diffuse (r, g, b), emissiveColor → specular (r, g, b). Only the ambient,
// the face colour, is used afterwards.
struct D3DMATERIAL7 {
    D3DCOLORVALUE diffuse, ambient, specular, emissive;
    float power = 0;
};
static_assert(sizeof(D3DMATERIAL7) == 17 * sizeof(float));

// A face as the file gives it: its corner count n and the first four of its indices. Only faces of
// 3 and 4 corners whose indices name existing positions make triangles.
struct XFace {
    std::int32_t n = 0;
    std::array<std::int32_t, 4> index{};
};

// The parsed mesh. Counts are -1 while their template has not been read. The file's lines are
// scanned in place and not kept; lineCount is how many there were.
struct XMeshData {
    std::int32_t positionCount = -1;
    std::vector<D3DVECTOR> positions;
    std::int32_t faceCount = -1;
    std::vector<XFace> faces;
    // 3 for each face that makes one triangle, 6 for each that makes two.
    std::int32_t triangleVertexCount = -1;
    std::int32_t materialCount = -1;
    std::vector<D3DMATERIAL7> materials;
    std::vector<std::string> textureNames;  // per material, quotes removed; empty for none
    std::int32_t faceMaterialCount = -1;
    std::vector<std::int32_t> faceMaterials;
    std::int32_t normalCount = -1;
    std::vector<D3DVECTOR> normals;
    std::int32_t normalFaceCount = -1;
    std::vector<XFace> normalFaces;
    std::int32_t texCoordCount = -1;
    std::vector<std::array<float, 2>> texCoords;  // (u, v) per position index
    std::int32_t lineCount = -1;
    // Built by buildTriangleList: each output vertex's material (-1 for none), each material's
    // texture name cut after its last backslash, and room for each material's texture handle (the
    // field fills it).
    std::vector<std::int32_t> vertexMaterials;
    std::vector<std::string> materialTextureNames;
    std::vector<std::int32_t> materialTextureHandles;
};

// One drawable triangle list of pre-lit vertices with at most one texture.
struct MeshBuffer {
    std::int32_t vertexCount = -1;  // -1 when empty; a multiple of 3
    std::vector<D3DLVERTEX> vertices;
    std::string textureName;  // base name of the texture file; empty for none
    std::int32_t textureHandle = -1;
    std::vector<D3DVECTOR> vertexNormals;  // one per vertex
};

void clearMeshBuffer(MeshBuffer& buffer);
// Frees every array of the record and marks its counts -1.
void freeXMeshData(XMeshData& record);

// What the reader met outside the format, at a byte offset of the text. `empties` marks the one
// kind that makes the whole mesh empty: a count larger than the rest of the file can hold.
struct XMeshNote {
    std::size_t offset = 0;
    std::string text;
    bool empties = false;
};
using XMeshNotes = std::function<void(const XMeshNote&)>;

// The largest .x file read; a larger one reads as an empty mesh.
inline constexpr std::size_t kMaxXFileBytes = 256u << 20;

// Empties the record, reads the mesh in `text` into it and fills target by buildTriangleList. A
// mesh the reader refuses (a count beyond the end of the text) leaves the record and target empty;
// notes hears why, and of every other departure from the format met on the way.
void readXMeshText(XMeshData& record, std::string_view text, MeshBuffer& target, float alpha,
                   const XMeshNotes& notes = {});
// The same, and then the outline hull into outline.
void readXMeshTextWithOutline(XMeshData& record, std::string_view text, MeshBuffer& target, MeshBuffer& outline,
                              float thickness, float alpha, const XMeshNotes& notes = {});

// The file readers (game paths). False only when the file cannot be opened: the record is then empty
// and the target untouched. A refused mesh is read as empty with one line on standard error.
bool readXMesh(XMeshData& record, std::string_view path, MeshBuffer& target, float alpha);
bool readXMeshWithOutline(XMeshData& record, std::string_view path, MeshBuffer& target, MeshBuffer& outline,
                          float thickness, float alpha);

// Only the text scan, for tools that report what a file holds: false when the mesh is refused.
bool scanXMesh(XMeshData& record, std::string_view text, const XMeshNotes& notes = {});

// The builders over a scanned record.
void buildTriangleList(XMeshData& mesh, MeshBuffer& target, float alpha);
void buildOutlineHull(const XMeshData& mesh, MeshBuffer& outline, float thickness, float alpha);

// The record that model loads share; freed at program end.
XMeshData& sharedParseRecord();

}  // namespace model
