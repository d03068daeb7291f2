#pragma once
// Model files as text, for tests, fuzz targets and benchmarks: .x meshes with CR LF line breaks (bare,
// or shaded with a material, normals and texture coordinates), the unit cube, and the modeltext texts
// of part and animation files (modeltext's library encodes them).

#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/part_file.h"

namespace model::test {

// Lines joined with CR LF, the last one ended too.
inline std::string crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// A mesh of the given positions and triangles (index triples), no materials.
inline std::string meshOf(const std::vector<std::array<float, 3>>& positions,
                          const std::vector<std::array<int, 3>>& faces) {
    std::vector<std::string> lines = {"Mesh {", std::to_string(positions.size()) + ";"};
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const auto& p = positions[i];
        lines.push_back(std::to_string(p[0]) + ";" + std::to_string(p[1]) + ";" + std::to_string(p[2]) + ";" +
                        (i + 1 < positions.size() ? "," : ";"));
    }
    lines.push_back(std::to_string(faces.size()) + ";");
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const auto& f = faces[i];
        lines.push_back("3;" + std::to_string(f[0]) + "," + std::to_string(f[1]) + "," + std::to_string(f[2]) + ";" +
                        (i + 1 < faces.size() ? "," : ";"));
    }
    lines.push_back("}");
    return crlf(lines);
}

// The same mesh as a model draws it: one material of face colour `colour` (with `texture` when not
// empty), each triangle's normal (the one collision shapes take: (p0 - p1) × (p0 - p2), outward for
// triangles wound clockwise seen from outside), and texture coordinates from x and y, inside the
// texture's edges (0.1 + 0.8 (x + 0.5), 0.9 - 0.8 y).
inline std::string shadedMesh(const std::vector<std::array<float, 3>>& positions,
                              const std::vector<std::array<int, 3>>& faces, const std::string& texture = "",
                              const std::string& colour = "1.0;1.0;1.0;1.0;;") {
    std::string text = meshOf(positions, faces);
    text.erase(text.size() - 3);  // the closing brace and its line break
    const auto list = [](std::size_t count, const std::function<std::string(std::size_t)>& item) {
        std::string lines;
        for (std::size_t i = 0; i < count; ++i) lines += "  " + item(i) + (i + 1 < count ? ",\r\n" : ";\r\n");
        return lines;
    };
    text += " MeshMaterialList {\r\n  1;\r\n  " + std::to_string(faces.size()) + ";\r\n" +
            list(faces.size(), [](std::size_t) { return std::string("0"); }) + "  Material {\r\n   " + colour +
            "\r\n   5.0;\r\n   0.0;0.0;0.0;;\r\n   0.0;0.0;0.0;;\r\n";
    if (!texture.empty()) text += "   TextureFilename {\r\n    \"" + texture + "\";\r\n   }\r\n";
    text += "  }\r\n }\r\n MeshNormals {\r\n  " + std::to_string(faces.size()) + ";\r\n";
    text += list(faces.size(), [&](std::size_t i) {
        const auto& p0 = positions[faces[i][0]];
        const auto& p1 = positions[faces[i][1]];
        const auto& p2 = positions[faces[i][2]];
        const std::array<float, 3> u{p0[0] - p1[0], p0[1] - p1[1], p0[2] - p1[2]};
        const std::array<float, 3> v{p0[0] - p2[0], p0[1] - p2[1], p0[2] - p2[2]};
        std::array<float, 3> n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (float& c : n) c /= length;
        return std::to_string(n[0]) + ";" + std::to_string(n[1]) + ";" + std::to_string(n[2]) + ";";
    });
    text += "  " + std::to_string(faces.size()) + ";\r\n";
    text += list(faces.size(), [](std::size_t i) {
        const std::string n = std::to_string(i);
        return "3;" + n + "," + n + "," + n + ";";
    });
    text += " }\r\n MeshTextureCoords {\r\n  " + std::to_string(positions.size()) + ";\r\n";
    text += list(positions.size(), [&](std::size_t i) {
        return std::to_string(0.1f + 0.8f * (positions[i][0] + 0.5f)) + ";" +
               std::to_string(0.9f - 0.8f * positions[i][1]) + ";";
    });
    return text + " }\r\n}\r\n";
}

// A cube spanning x and z -0.5 … 0.5 and y 0 … 1, its triangles wound clockwise seen from outside.
inline const std::vector<std::array<float, 3>> kCubeCorners = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 1, -0.5f},
                                                               {-0.5f, 1, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f},
                                                               {0.5f, 1, 0.5f},   {-0.5f, 1, 0.5f}};
inline const std::vector<std::array<int, 3>> kCubeFaces = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7},
                                                           {0, 1, 5}, {0, 5, 4}, {3, 7, 6}, {3, 6, 2},
                                                           {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}};

// A part of a part file: its mesh, parent, children, position and pivot.
struct PartSpec {
    std::string xFile;  // empty: no mesh
    int parent = -1;
    std::vector<int> children;
    std::array<float, 3> position{}, pivot{};
};

// A part showing `xFile`, with its parent, children, position and pivot.
inline PartSpec partShowing(std::string xFile, int parent, std::vector<int> children,
                            std::array<float, 3> position = {}, std::array<float, 3> pivot = {}) {
    PartSpec part;
    part.xFile = std::move(xFile);
    part.parent = parent;
    part.children = std::move(children);
    part.position = position;
    part.pivot = pivot;
    return part;
}

// The modeltext text of a part file of these parts, part 0 the root.
inline std::string partFileText(const std::vector<PartSpec>& parts) {
    const auto triple = [](const std::array<float, 3>& v) {
        return std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]);
    };
    std::string text = "format part\nlastPartIndex " + std::to_string(parts.size() - 1) + "\nrootIndex 0\n";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const PartSpec& part = parts[i];
        text += "part " + std::to_string(i) + "\nused 1\nxFileName \"" + part.xFile + "\"\nparent " +
                std::to_string(part.parent) + "\nchildren";
        for (int c = 0; c < kChildCount; ++c) {
            text += ' ';
            text += std::to_string(c < static_cast<int>(part.children.size()) ? part.children[c] : -1);
        }
        text += "\nposition " + triple(part.position) + "\npivot " + triple(part.pivot) + "\n";
    }
    return text;
}

// The modeltext text of an animation file for the part file `model`, of the given track blocks and
// frame count.
inline std::string animeText(const std::string& model, const std::string& tracks, int frameCount, int lastTrack = 0) {
    return "format anime\nversion 1\nmodelName \"" + model + "\"\nlastTrackIndex " + std::to_string(lastTrack) +
           "\nframeCount " + std::to_string(frameCount) + "\n" + tracks;
}

}  // namespace model::test
