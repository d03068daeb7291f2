// .x mesh reading from bytes in memory: ours (scan and triangle list, as a model load does) beside
// Assimp's importer without post-processing, over the same generated meshes of about 5 KB, 500 KB
// and 20 MB (a grid of textured triangles with two materials, normals and texture coordinates,
// written as exporters write them). BM_ReadXMesh/N and BM_AssimpReadXMesh/N read the same N-byte
// target's mesh. BM_ReadXMeshWithOutline reads a 60,000-corner mesh and builds its outline hull too.

#include <assimp/cimport.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "model/x_mesh.h"

namespace {

// indent, the count, ";" and a line break.
void appendCount(std::string& text, const char* indent, int count) {
    text += indent;
    text += std::to_string(count);
    text += ";\r\n";
}

// A side × side grid of positions, two triangles per cell, alternating materials.
std::string gridMesh(int side) {
    const int positions = side * side;
    const int faces = 2 * (side - 1) * (side - 1);
    std::string text = "xof 0302txt 0032\r\n\r\nMesh grid {\r\n";
    appendCount(text, " ", positions);
    char line[128];
    for (int i = 0; i < positions; ++i) {
        std::snprintf(line, sizeof line, " %f;%f;%f;%s\r\n", (i % side) * 0.25 - 3.0, ((i * 7) % 13) * 0.01,
                      (i / side) * 0.25 - 3.0, i + 1 < positions ? "," : ";");
        text += line;
    }
    const auto forEachFace = [side](auto&& face) {
        for (int y = 0; y + 1 < side; ++y) {
            for (int x = 0; x + 1 < side; ++x) {
                const int a = y * side + x;
                face(a, a + side, a + 1);
                face(a + 1, a + side, a + side + 1);
            }
        }
    };
    int written = 0;
    const auto writeFace = [&](int a, int b, int c) {
        std::snprintf(line, sizeof line, " 3;%d,%d,%d;%s\r\n", a, b, c, ++written < faces ? "," : ";");
        text += line;
    };
    appendCount(text, " ", faces);
    forEachFace(writeFace);
    text += " MeshMaterialList {\r\n  2;\r\n";
    appendCount(text, "  ", faces);
    for (int f = 0; f < faces; ++f) {
        text += f % 2 == 0 ? "  0" : "  1";
        text += f + 1 < faces ? ",\r\n" : ";\r\n";
    }
    text +=
        "  Material {\r\n   1.000000;0.500000;0.250000;1.000000;;\r\n   8.000000;\r\n   "
        "0.100000;0.100000;0.100000;;\r\n"
        "   0.000000;0.000000;0.000000;;\r\n   TextureFilename {\r\n    \"tex.bmp\";\r\n   }\r\n  }\r\n"
        "  Material {\r\n   0.800000;0.800000;0.800000;1.000000;;\r\n   0.000000;\r\n   "
        "0.000000;0.000000;0.000000;;\r\n"
        "   0.000000;0.000000;0.000000;;\r\n  }\r\n }\r\n";
    text += " MeshNormals {\r\n";
    appendCount(text, "  ", positions);
    for (int i = 0; i < positions; ++i) {
        std::snprintf(line, sizeof line, "  %f;%f;%f;%s\r\n", 0.1 * (i % 3), 0.9, 0.05 * (i % 5),
                      i + 1 < positions ? "," : ";");
        text += line;
    }
    appendCount(text, "  ", faces);
    written = 0;
    forEachFace(writeFace);
    text += " }\r\n MeshTextureCoords {\r\n";
    appendCount(text, "  ", positions);
    for (int i = 0; i < positions; ++i) {
        std::snprintf(line, sizeof line, "  %f;%f;%s\r\n", (i % side) / double(side), (i / side) / double(side),
                      i + 1 < positions ? "," : ";");
        text += line;
    }
    return text + " }\r\n}\r\n";
}

// The grid whose text comes nearest above the target size, made once per target.
const std::string& meshNear(std::int64_t bytes) {
    static std::map<std::int64_t, std::string> made;
    auto [at, fresh] = made.try_emplace(bytes);
    if (fresh) {
        int side = 2;
        while (static_cast<std::int64_t>(gridMesh(side).size()) < bytes) side = side * 11 / 10 + 1;
        at->second = gridMesh(side);
    }
    return at->second;
}

void reportSize(benchmark::State& state, const std::string& text) {
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["file_bytes"] = static_cast<double>(text.size());
}

void BM_ReadXMesh(benchmark::State& state) {
    const std::string& text = meshNear(state.range(0));
    model::XMeshData record;
    model::MeshBuffer target;
    for (auto _ : state) {
        model::readXMeshText(record, text, target, 1.0f);
        benchmark::DoNotOptimize(target.vertices.data());
    }
    if (target.vertexCount <= 0) state.SkipWithError("the mesh did not read");
    reportSize(state, text);
}

void BM_AssimpReadXMesh(benchmark::State& state) {
    const std::string& text = meshNear(state.range(0));
    for (auto _ : state) {
        const aiScene* scene = aiImportFileFromMemory(text.data(), static_cast<unsigned>(text.size()), 0, "x");
        if (scene == nullptr || scene->mNumMeshes == 0) {
            state.SkipWithError(aiGetErrorString());
            break;
        }
        benchmark::DoNotOptimize(scene->mMeshes[0]->mVertices);
        aiReleaseImport(scene);
    }
    reportSize(state, text);
}

void BM_ReadXMeshWithOutline(benchmark::State& state) {
    // 2 × 99 × 99 triangles of 3 corners: 58,806 corners, about 60,000.
    static const std::string text = gridMesh(100);
    model::XMeshData record;
    model::MeshBuffer target, outline;
    for (auto _ : state) {
        model::readXMeshTextWithOutline(record, text, target, outline, 0.125f, 1.0f);
        benchmark::DoNotOptimize(outline.vertices.data());
    }
    state.counters["corners"] = static_cast<double>(outline.vertexCount);
    reportSize(state, text);
}

}  // namespace

BENCHMARK(BM_ReadXMesh)->Arg(5'000)->Arg(500'000)->Arg(20'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AssimpReadXMesh)->Arg(5'000)->Arg(500'000)->Arg(20'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadXMeshWithOutline)->Unit(benchmark::kMicrosecond);
