// Picking's cost: BM_FindNearMousePos is the work of one findNearMousePos, the mouse ray's two ends
// from the camera and the walk over 600 objects, each turned and tested against its collision cube.
// The objects stand 2 units apart in a 30 × 20 grid, each turned differently, 30 units in front of
// the camera. /0: the mouse at the screen's middle, where the ray meets the grid; /1: the mouse in
// a corner, where it meets nothing.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "model/folder_prefixes.h"
#include "model/object_manager.h"
#include "model/picking.h"
#include "render3d/screen_conversions.h"
#include "tests/model/model_texts.h"
#include "tests/support/game_folder.h"

namespace {

constexpr int kColumns = 30;
constexpr int kRows = 20;

void BM_FindNearMousePos(benchmark::State& state) {
    testing_support::GameFolder folder;
    model::clearFolderPrefixes();
    // The unit cube as the model (hung on the demo's dummy model) and as its collision shape.
    std::filesystem::create_directories(folder.path() / "system/dummy");
    std::filesystem::copy_file(DEMO_DUMMY_MODEL, folder.path() / "system/dummy/dummy.mdl");
    folder.write("chara/box.x", model::test::meshOf(model::test::kCubeCorners, model::test::kCubeFaces));
    folder.write("chara/crate.cha", "MODEL:[box.x]BOX:[box.x]");
    auto objects = std::make_unique<model::ObjectManager>([](std::string_view, std::string_view) {});
    for (int i = 0; i < kColumns * kRows; ++i) {
        model::PorigonRecord record;
        record.index = i;
        if (!objects->load(record, "chara\\crate.cha")) state.SkipWithError("the crate does not load");
        record.x = static_cast<float>(i % kColumns - kColumns / 2) * 2.0f;
        record.y = static_cast<float>(i / kColumns - kRows / 2) * 2.0f;
        record.rx = static_cast<float>(i % 7) * 13.0f;
        record.ry = static_cast<float>(i % 11) * 17.0f;
        record.rz = static_cast<float>(i % 5) * 19.0f;
        objects->update(record);
    }
    const platform::D3DVECTOR camera{0.0f, 0.5f, -30.0f}, target{0.0f, 0.5f, 0.0f};
    const bool corner = state.range(0) == 1;
    const std::int32_t mouseX = corner ? 0 : 320, mouseY = corner ? 0 : 240;
    std::int32_t found = -2;
    for (auto _ : state) {
        const platform::D3DVECTOR nearPoint = render3d::convert2Dto3D(mouseX, mouseY, 0.25f, camera, target);
        const platform::D3DVECTOR farPoint = render3d::convert2Dto3D(mouseX, mouseY, 1000.0f, camera, target);
        const model::ObjectPick pick =
            model::pickObject(objects->handles(), objects->slots(), nearPoint, farPoint, camera);
        found = pick.handle;
        benchmark::DoNotOptimize(pick);
    }
    if ((found >= 0) == corner) state.SkipWithError("the ray met what it should not, or missed");
    state.counters["calls/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FindNearMousePos)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
