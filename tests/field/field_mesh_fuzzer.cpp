// Fuzz target: any bytes as a field's .x mesh, loaded onto a display whose device records and draws,
// checked at fixed and odd points (with the moved point checked again), drawn around a few look-at
// points, then unloaded: every texture reference it took must be given back.

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>

#include "field/field_check.h"
#include "field/field_drawing.h"
#include "field/field_load.h"
#include "tests/display/image_files.h"
#include "tests/render3d/headless_3d_display.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// One display for the whole run, in a game folder of its own that holds one texture beside the
// field, stage\ground.bmp; the folder goes at the end of the run.
struct Screen {
    Screen() : folder(std::filesystem::temp_directory_path() / ("playhost-field-fuzz-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(folder / "stage");
        std::filesystem::current_path(folder);
        const display::test::Bytes picture = display::test::g2File(4, 4);
        std::ofstream(folder / "stage" / "ground.bmp", std::ios::binary)
            .write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
        if (!headless.created) __builtin_trap();
    }
    ~Screen() { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    render3d::test::Headless3DDisplay headless;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Screen screen;
    screen.headless.journal.clear();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    model::XMeshData record;
    model::MeshBuffer mesh;
    model::readXMeshText(record, text, mesh, 0.5f);
    field::FieldData ground;
    const bool loaded = field::loadFieldMesh(ground, screen.headless.display.get(), "stage\\field.x", record, mesh);
    if (loaded != static_cast<bool>(ground.root)) __builtin_trap();

    const float midX = (ground.minX + ground.maxX) * 0.5f, midZ = (ground.minZ + ground.maxZ) * 0.5f;
    const field::D3DVECTOR points[] = {
        {0, -1000, 0},
        {0.5f, 0, 0.5f},
        {midX, -1e6f, midZ},
        {ground.minX, 0, ground.minZ},
        {ground.maxX, 1e6f, ground.maxZ},
        {-0.0f, kInf, -0.0f},
        {kNaN, 0, 0},
        {0, -kInf, kNaN},
        {3e9f, 0, -3e9f},
        {-2147483520.0f, 0, 2147483520.0f},
        {1e-40f, -1e-40f, 1e-40f},
    };
    for (const field::D3DVECTOR& start : points) {
        field::D3DVECTOR p = start;
        const std::int32_t first = field::checkFieldPoint(ground, p, 0.25f);
        if (first < -2 || first > 2 || first == 0) __builtin_trap();
        field::checkFieldPoint(ground, p, 0.25f);
    }
    for (const field::D3DVECTOR& target : {field::D3DVECTOR{0, 0, 0}, field::D3DVECTOR{midX, 0, midZ},
                                           field::D3DVECTOR{1e9f, 0, 0}, field::D3DVECTOR{kNaN, 0, kInf}}) {
        field::drawField(ground, target);
    }

    field::unloadField(ground);
    for (int i = 0; i < render3d::TextureTable::kRecordCount; ++i) {
        if (screen.headless.display->textureTable().record(i).state != 0) __builtin_trap();
    }
    return 0;
}
