// The field on a generated 256 × 256 grid of 1 × 1 squares (131,072 triangles, rolling hills, no
// slope steep enough to slide on), written as a text .x file in a game folder under the temporary
// directory: loading it (the read, the triangle records, the tree and the grid; no display, so no
// textures), and the height check for a point walking across it as an object does (falling a little,
// put back on the ground) and for random points.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "field/field_check.h"
#include "field/field_load.h"
#include "tests/support/game_folder.h"

namespace {

constexpr int kSide = 256;

float heightAt(int x, int z) {
    return 3.0f * std::sin(static_cast<float>(x) * 0.1f) * std::cos(static_cast<float>(z) * 0.1f);
}

// Positions shared by the faces; each position's normal is that of the hill at it.
std::string fieldText() {
    std::ostringstream x;
    const int corners = (kSide + 1) * (kSide + 1);
    x << "xof 0302txt 0032\r\nMesh field {\r\n" << corners << ";\r\n";
    for (int z = 0; z <= kSide; ++z) {
        for (int i = 0; i <= kSide; ++i) {
            x << i << ";" << heightAt(i, z) << ";" << z << ";" << (z == kSide && i == kSide ? ";" : ",") << "\r\n";
        }
    }
    const auto at = [](int i, int z) { return z * (kSide + 1) + i; };
    std::ostringstream faces;
    const int faceCount = 2 * kSide * kSide;
    faces << faceCount << ";\r\n";
    for (int z = 0; z < kSide; ++z) {
        for (int i = 0; i < kSide; ++i) {
            // Wound so that the normals point up.
            faces << "3;" << at(i, z) << "," << at(i, z + 1) << "," << at(i + 1, z + 1) << ";,\r\n";
            faces << "3;" << at(i, z) << "," << at(i + 1, z + 1) << "," << at(i + 1, z) << ";"
                  << (z == kSide - 1 && i == kSide - 1 ? ";" : ",") << "\r\n";
        }
    }
    x << faces.str();
    x << " MeshMaterialList {\r\n1;\r\n" << faceCount << ";\r\n";
    for (int f = 0; f < faceCount; ++f) x << "0" << (f + 1 < faceCount ? ",\r\n" : ";\r\n");
    x << "  Material {\r\n   1.0;1.0;1.0;1.0;;\r\n   5.0;\r\n   0.0;0.0;0.0;;\r\n   0.0;0.0;0.0;;\r\n  }\r\n }\r\n";
    x << " MeshNormals {\r\n" << corners << ";\r\n";
    for (int z = 0; z <= kSide; ++z) {
        for (int i = 0; i <= kSide; ++i) {
            const float dx = heightAt(i + 1, z) - heightAt(i - 1, z), dz = heightAt(i, z + 1) - heightAt(i, z - 1);
            const float length = std::sqrt(dx * dx + 4.0f + dz * dz);
            x << -dx / length << ";" << 2.0f / length << ";" << -dz / length << ";"
              << (z == kSide && i == kSide ? ";" : ",") << "\r\n";
        }
    }
    x << faces.str() << " }\r\n}\r\n";
    return x.str();
}

// The field file in a game folder for the length of the run.
const testing_support::GameFolder& fieldFolder() {
    static const testing_support::GameFolder folder;
    static const bool written = (folder.write("stage/field.x", fieldText()), true);
    (void)written;
    return folder;
}

void BM_LoadField(benchmark::State& state) {
    fieldFolder();
    field::FieldData ground;
    for (auto _ : state) {
        if (!field::loadField(ground, nullptr, "stage\\field.x")) state.SkipWithError("the field did not load");
        benchmark::DoNotOptimize(ground.grid.cellTriangles.data());
    }
    state.counters["triangles"] = ground.triangleCount;
    state.counters["grid_entries"] = static_cast<double>(ground.grid.cellTriangles.size());
}
BENCHMARK(BM_LoadField)->Unit(benchmark::kMillisecond);

field::FieldData& loadedField() {
    fieldFolder();
    static field::FieldData ground;
    if (!ground.root) field::loadField(ground, nullptr, "stage\\field.x");
    return ground;
}

// An object walking a long diagonal across the field, 0.05 a step, falling 0.1 before each check.
void BM_CheckFieldPoint_Walking(benchmark::State& state) {
    field::FieldData& ground = loadedField();
    field::D3DVECTOR p{1, 0, 1};
    std::int64_t onGround = 0;
    for (auto _ : state) {
        p.x += 0.05f;
        p.z += 0.0375f;
        if (p.x > kSide - 1) p.x = 1;
        if (p.z > kSide - 1) p.z = 1;
        p.y -= 0.1f;
        onGround += field::checkFieldPoint(ground, p, 0.25f) > 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["on_ground"] = benchmark::Counter(static_cast<double>(onGround) / state.iterations());
}
BENCHMARK(BM_CheckFieldPoint_Walking);

// Points anywhere over the field, from below: each call reads a window far from the last one.
void BM_CheckFieldPoint_Random(benchmark::State& state) {
    field::FieldData& ground = loadedField();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(0.0f, static_cast<float>(kSide));
    std::vector<field::D3DVECTOR> points(1 << 16);
    for (field::D3DVECTOR& p : points) p = {across(random), -10.0f, across(random)};
    std::size_t next = 0;
    for (auto _ : state) {
        field::D3DVECTOR p = points[next++ & (points.size() - 1)];
        benchmark::DoNotOptimize(field::checkFieldPoint(ground, p, 0.25f));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckFieldPoint_Random);

}  // namespace
