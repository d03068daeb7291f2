#pragma once
// What the field tests share: field meshes written as small text .x files (triangles given by their
// corners, wound so that their normals point up, with materials and per-face unit normals), and a GX_D3D
// on a headless window whose device is the software device behind a RecordingDevice, in a fresh game
// folder.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "field/field_data.h"
#include "tests/display/image_files.h"
#include "tests/render3d/headless_3d_display.h"
#include "tests/support/game_folder.h"

namespace field::test {

using Corner = std::array<float, 3>;

struct Triangle {
    Corner a, b, c;
    int material = 0;  // -1: none (the mesh then has no material list)
};

// The triangle with B and C exchanged when its normal (A - B) × (A - C) would point down.
inline Triangle upward(Triangle t) {
    const float abx = t.a[0] - t.b[0], abz = t.a[2] - t.b[2];
    const float acx = t.a[0] - t.c[0], acz = t.a[2] - t.c[2];
    if (abz * acx - abx * acz < 0) std::swap(t.b, t.c);
    return t;
}

// The two triangles of the square (x0, z0) … (x1, z1) at height y.
inline std::vector<Triangle> square(float x0, float z0, float x1, float z1, float y = 0) {
    return {upward({{x0, y, z0}, {x0, y, z1}, {x1, y, z1}}), upward({{x0, y, z0}, {x1, y, z1}, {x1, y, z0}})};
}

// The square of the field's own example: (-1, 0, -1) … (1, 0, 1).
inline std::vector<Triangle> unitSquare() {
    return square(-1, -1, 1, 1);
}

inline std::string number(float v) {
    std::ostringstream text;
    text.precision(9);
    text << v;
    return text.str();
}

// The .x text of the triangles (CR LF lines): one material per texture name (an empty name is a
// material without texture), each face its triangle's material and its own normal, texture
// coordinates from x and z. Without materials, or with a triangle of material -1, the mesh has no
// material list at all.
inline std::string fieldMesh(const std::vector<Triangle>& triangles, const std::vector<std::string>& textures = {""}) {
    bool materials = !textures.empty();
    for (const Triangle& t : triangles) materials = materials && t.material >= 0;
    std::ostringstream x;
    const auto separator = [](std::size_t i, std::size_t n) { return i + 1 < n ? ",\r\n" : ";\r\n"; };
    const std::size_t n = triangles.size();
    x << "xof 0302txt 0032\r\nMesh field {\r\n" << 3 * n << ";\r\n";
    for (std::size_t i = 0; i < 3 * n; ++i) {
        const Triangle& t = triangles[i / 3];
        const Corner& p = i % 3 == 0 ? t.a : i % 3 == 1 ? t.b : t.c;
        x << number(p[0]) << ";" << number(p[1]) << ";" << number(p[2]) << ";" << separator(i, 3 * n);
    }
    x << n << ";\r\n";
    for (std::size_t i = 0; i < n; ++i)
        x << "3;" << 3 * i << "," << 3 * i + 1 << "," << 3 * i + 2 << ";" << separator(i, n);
    if (materials) {
        x << " MeshMaterialList {\r\n" << textures.size() << ";\r\n" << n << ";\r\n";
        for (std::size_t i = 0; i < n; ++i) x << triangles[i].material << separator(i, n);
        for (const std::string& texture : textures) {
            x << "  Material {\r\n   1.0;1.0;1.0;1.0;;\r\n   5.0;\r\n   0.0;0.0;0.0;;\r\n   0.0;0.0;0.0;;\r\n";
            if (!texture.empty()) x << "   TextureFilename {\r\n    \"" << texture << "\";\r\n   }\r\n";
            x << "  }\r\n";
        }
        x << " }\r\n";
    }
    x << " MeshNormals {\r\n" << n << ";\r\n";
    for (std::size_t i = 0; i < n; ++i) {
        const Triangle& t = triangles[i];
        const float u[3] = {t.a[0] - t.b[0], t.a[1] - t.b[1], t.a[2] - t.b[2]};
        const float v[3] = {t.a[0] - t.c[0], t.a[1] - t.c[1], t.a[2] - t.c[2]};
        const float normal[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        const float length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
        x << number(normal[0] / length) << ";" << number(normal[1] / length) << ";" << number(normal[2] / length) << ";"
          << separator(i, n);
    }
    x << n << ";\r\n";
    for (std::size_t i = 0; i < n; ++i) x << "3;" << i << "," << i << "," << i << ";" << separator(i, n);
    x << " }\r\n MeshTextureCoords {\r\n" << 3 * n << ";\r\n";
    for (std::size_t i = 0; i < 3 * n; ++i) {
        const Triangle& t = triangles[i / 3];
        const Corner& p = i % 3 == 0 ? t.a : i % 3 == 1 ? t.b : t.c;
        x << number(p[0]) << ";" << number(p[2]) << ";" << separator(i, 3 * n);
    }
    x << " }\r\n}\r\n";
    return x.str();
}

// A small G2 picture, for the textures of the field's materials.
inline std::string picture() {
    const display::test::Bytes bytes = display::test::g2File(4, 4);
    return {bytes.begin(), bytes.end()};
}

// A display with a 3D device whose calls the journal records, in a fresh game folder.
class FieldDisplayTest : public ::testing::Test {
public:
    FieldDisplayTest() { EXPECT_TRUE(screen.created); }

    // The journal's draw calls since it was last cleared: "triangles N" per triangle list.
    std::vector<std::string> drawn() const {
        std::vector<std::string> calls;
        for (const std::string& entry : screen.journal) {
            if (entry.starts_with("triangles")) calls.push_back(entry);
        }
        return calls;
    }

    testing_support::GameFolder folder;
    render3d::test::Headless3DDisplay screen;
    render3d::test::DeviceJournal& journal = screen.journal;
    render3d::GX_D3D* display = screen.display.get();
    // Made last and gone first, while the display is still there.
    FieldData field;
};

}  // namespace field::test
