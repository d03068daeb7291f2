// From a scanned .x mesh to triangle lists: the drawable list of pre-lit vertices, and the outline
// hull (the same triangles pushed out along each position's averaged normal).
//
// Only faces of 3 or 4 corners whose corners name existing positions make triangles. What a file
// leaves out reads as nothing: a missing normal is (0, 0, 0), missing texture coordinates (0, 0),
// a missing or out-of-range face material the all-zero material.
//
// The outline's averaging sums, per position, the normals of every corner at that position in face
// and corner order: one pass accumulates those sums in that same order, so the hull is linear in the
// corner count and its sums are the same bit for bit as summing again for each corner.

#include <algorithm>

#include "model/x_mesh.h"
#include "render3d/math/vectors.h"

namespace model {
namespace {

const D3DMATERIAL7 kZeroMaterial{};

bool makesTriangles(const XMeshData& mesh, const XFace& face) {
    if (face.n != 3 && face.n != 4) return false;
    for (int c = 0; c < face.n; ++c) {
        if (face.index[c] < 0 || face.index[c] >= mesh.positionCount) return false;
    }
    return true;
}

// The corners of a face in triangle-list order: (0, 1, 2), then (0, 2, 3) for a quad.
constexpr int kTriangleCorners[6] = {0, 1, 2, 0, 2, 3};

// A colour channel of a value 0 … 1: truncated toward zero, clamped to 0 … 255, NaN 0.
std::uint32_t channel(float scaled) {
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 255.0f) return 255;
    return static_cast<std::uint32_t>(scaled);
}

std::int32_t faceMaterialIndex(const XMeshData& mesh, std::size_t face) {
    if (face >= mesh.faceMaterials.size()) return -1;
    const std::int32_t m = mesh.faceMaterials[face];
    return m >= 0 && m < static_cast<std::int32_t>(mesh.materials.size()) ? m : -1;
}

D3DVECTOR cornerNormal(const XMeshData& mesh, std::size_t face, int corner) {
    if (face >= mesh.normalFaces.size()) return {};
    const XFace& normalFace = mesh.normalFaces[face];
    if (corner >= std::min(normalFace.n, 4)) return {};
    const std::int32_t j = normalFace.index[corner];
    if (j < 0 || j >= static_cast<std::int32_t>(mesh.normals.size())) return {};
    return mesh.normals[j];
}

std::string afterLastBackslash(const std::string& name) {
    const std::size_t slash = name.rfind('\\');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

void sizeBuffer(MeshBuffer& buffer, std::int32_t vertexCount) {
    buffer.vertexCount = vertexCount;
    buffer.vertices.assign(static_cast<std::size_t>(vertexCount), D3DLVERTEX{});
    buffer.vertexNormals.assign(static_cast<std::size_t>(vertexCount), D3DVECTOR{});
    buffer.textureName.clear();
    buffer.textureHandle = -1;
}

// Calls emit(face, corner, output index) for every triangle-list vertex in order.
template <typename Emit>
void forEachTriangleCorner(const XMeshData& mesh, Emit&& emit) {
    std::size_t out = 0;
    for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
        const XFace& face = mesh.faces[f];
        if (!makesTriangles(mesh, face)) continue;
        const int corners = face.n == 4 ? 6 : 3;
        for (int k = 0; k < corners; ++k) emit(f, kTriangleCorners[k], out++);
    }
}

}  // namespace

void clearMeshBuffer(MeshBuffer& buffer) {
    buffer = MeshBuffer{};
}

void freeXMeshData(XMeshData& record) {
    record = XMeshData{};
}

void buildTriangleList(XMeshData& mesh, MeshBuffer& target, float alpha) {
    sizeBuffer(target, std::max(mesh.triangleVertexCount, 0));
    const std::size_t materialCount = mesh.materials.size();
    if (materialCount > 0) {
        mesh.materialTextureNames.resize(materialCount);
        for (std::size_t m = 0; m < materialCount; ++m)
            mesh.materialTextureNames[m] = afterLastBackslash(mesh.textureNames[m]);
        mesh.materialTextureHandles.assign(materialCount, -1);
        mesh.vertexMaterials.assign(target.vertices.size(), -1);
    }

    const std::uint32_t specular = channel(alpha * 255.0f) << 24;
    forEachTriangleCorner(mesh, [&](std::size_t f, int corner, std::size_t out) {
        const std::int32_t m = faceMaterialIndex(mesh, f);
        const D3DMATERIAL7& material = m >= 0 ? mesh.materials[m] : kZeroMaterial;
        const bool textured = m >= 0 && !mesh.textureNames[m].empty();
        const std::int32_t p = mesh.faces[f].index[corner];

        D3DLVERTEX& vertex = target.vertices[out];
        const D3DVECTOR& position = mesh.positions[p];
        vertex.x = position.x;
        vertex.y = position.y;
        vertex.z = position.z;
        if (textured && p < static_cast<std::int32_t>(mesh.texCoords.size())) {
            vertex.tu = mesh.texCoords[p][0];
            vertex.tv = mesh.texCoords[p][1];
        }
        const std::uint32_t a = channel(material.ambient.a * alpha * 255.0f);
        vertex.color = textured ? a << 24 | 0xFFFFFF
                                : a << 24 | channel(material.ambient.r * 255.0f) << 16 |
                                      channel(material.ambient.g * 255.0f) << 8 | channel(material.ambient.b * 255.0f);
        vertex.specular = specular;
        target.vertexNormals[out] = cornerNormal(mesh, f, corner);
        if (!mesh.vertexMaterials.empty()) mesh.vertexMaterials[out] = m;
    });

    // One texture for the mesh: the last material's that has one, without folders and quotes.
    for (std::size_t m = materialCount; m-- > 0;) {
        if (mesh.textureNames[m].empty()) continue;
        std::string name = afterLastBackslash(mesh.textureNames[m]);
        name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
        target.textureName = std::move(name);
        break;
    }
}

void buildOutlineHull(const XMeshData& mesh, MeshBuffer& outline, float thickness, float alpha) {
    sizeBuffer(outline, std::max(mesh.triangleVertexCount, 0));

    std::vector<D3DVECTOR> sums(mesh.positions.size());
    for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
        const XFace& face = mesh.faces[f];
        if (!makesTriangles(mesh, face)) continue;
        for (int c = 0; c < face.n; ++c) {
            const D3DVECTOR n = cornerNormal(mesh, f, c);
            D3DVECTOR& sum = sums[face.index[c]];
            sum.x += n.x;
            sum.y += n.y;
            sum.z += n.z;
        }
    }

    const std::uint32_t specular = channel(alpha * 255.0f) << 24;
    forEachTriangleCorner(mesh, [&](std::size_t f, int corner, std::size_t out) {
        const std::int32_t m = faceMaterialIndex(mesh, f);
        const D3DMATERIAL7& material = m >= 0 ? mesh.materials[m] : kZeroMaterial;
        const std::int32_t p = mesh.faces[f].index[corner];
        D3DVECTOR position = mesh.positions[p];
        const D3DVECTOR& sum = sums[p];
        if (sum.x != 0.0f || sum.y != 0.0f || sum.z != 0.0f) {
            const D3DVECTOR n = render3d::normalizeVector(sum);
            position.x += thickness * n.x;
            position.y += thickness * n.y;
            position.z += thickness * n.z;
        }
        D3DLVERTEX& vertex = outline.vertices[out];
        vertex.x = position.x;
        vertex.y = position.y;
        vertex.z = position.z;
        vertex.color = channel(material.ambient.a * alpha * 255.0f) << 24 | 0xFFFFFF;
        vertex.specular = specular;
        outline.vertexNormals[out] = cornerNormal(mesh, f, corner);
    });
}

}  // namespace model
