// The object manager's frame costs. BM_ObjectPasses: 600 queued drawings of one 4-part animated
// model (12 triangles a part, with its outline hull; about 20 pixels tall at 640 × 480), all with
// outlines and every second one in an override colour, drawn by the two passes: /1 a whole frame on
// the software device (clear, passes, present), /0 the passes' own share (posing, matrices, sort,
// recolouring) on a device that only counts triangles. BM_CheckObst: one move of 0.1 units against
// 600 updated cube obstacles spread over 100 × 100 units (/0), or all crowded within reach (/1).
// BM_CheckHit: one script segment against one cube.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/folder_prefixes.h"
#include "model/object_manager.h"
#include "platform/headless_backend.h"
#include "render3d/gx_d3d.h"
#include "render3d/math/matrices.h"
#include "tests/display/image_files.h"
#include "tests/model/model_texts.h"
#include "tests/support/game_folder.h"
#include "tools/modeltext/model_text.h"

namespace {

using model::PorigonRecord;
using platform::D3DMATRIX;
using platform::D3DVECTOR;

// A device that draws nothing: textures are real (the model's texture loads), every draw is counted.
class CountingDevice final : public platform::Device3D {
public:
    explicit CountingDevice(std::unique_ptr<platform::Device3D> real) : real_(std::move(real)) {}
    std::span<const platform::PixelFormat> textureFormats() const override { return real_->textureFormats(); }
    std::shared_ptr<platform::TextureSurface> createTexture(int width, int height,
                                                            const platform::PixelFormat& format) override {
        return real_->createTexture(width, height, format);
    }
    bool setRenderTarget(const platform::RenderTarget& target) override { return real_->setRenderTarget(target); }
    bool setViewport(const platform::D3DVIEWPORT7& viewport) override { return real_->setViewport(viewport); }
    void setTransform(platform::TransformKind, const platform::D3DMATRIX&) override {}
    void clearDepth(float) override {}
    void setDepthTest(bool) override {}
    void setAlphaBlend(bool) override {}
    void setBlendFactors(platform::BlendFactor, platform::BlendFactor) override {}
    void setAlphaTest(bool) override {}
    void setAlphaReference(uint8_t) override {}
    void setCullMode(platform::CullMode) override {}
    void setTexture(std::shared_ptr<const platform::TextureSurface>) override {}
    void setTextureAddress(platform::TextureAddress) override {}
    void drawTriangleList(std::span<const platform::D3DLVERTEX> vertices) override { triangles += vertices.size() / 3; }
    void drawTriangleFan(std::span<const platform::D3DTLVERTEX>) override {}

    std::size_t triangles = 0;

private:
    std::unique_ptr<platform::Device3D> real_;
};

std::string encoded(const std::string& text) {
    return modeltext::encodeText(text).output;
}

// chara\walker.cha: a body cube with a head and two arms, the arms swinging and the head turning
// over 20 frames, and the unit cube as its collision shape.
void writeWalker(const testing_support::GameFolder& folder) {
    using namespace model::test;
    std::vector<std::array<float, 3>> small;
    for (const auto& c : kCubeCorners) small.push_back({c[0] * 0.4f, c[1] * 0.4f, c[2] * 0.4f});
    folder.write("chara/body.x", shadedMesh(kCubeCorners, kCubeFaces, "tex.bmp"));
    folder.write("chara/limb.x", shadedMesh(small, kCubeFaces, "tex.bmp"));
    folder.write("chara/box.x", meshOf(kCubeCorners, kCubeFaces));
    const display::test::Bytes bitmap = display::test::bmFile(2, 2, 24);
    folder.write("chara/tex.bmp", std::string(bitmap.begin(), bitmap.end()));
    folder.write(
        "chara/walker.mdl",
        encoded(partFileText({partShowing("body.x", -1, {1, 2, 3}), partShowing("limb.x", 0, {}, {0, 1, 0}, {0, 1, 0}),
                              partShowing("limb.x", 0, {}, {-0.7f, 0.5f, 0}, {-0.7f, 0.5f, 0}),
                              partShowing("limb.x", 0, {}, {0.7f, 0.5f, 0}, {0.7f, 0.5f, 0})})));
    const std::string tracks =
        "track 1\nkey 0 frame 0 meshSource 1\nkey 1 frame 20 rotY 180 meshSource 1\n"
        "track 2\nkey 0 frame 0 rotX 330 meshSource 2\nkey 1 frame 10 rotX 30 meshSource 2\n"
        "key 2 frame 20 rotX 330 dirX -1 meshSource 2\n"
        "track 3\nkey 0 frame 0 rotX 30 meshSource 3\nkey 1 frame 10 rotX 330 dirX -1 meshSource 3\n"
        "key 2 frame 20 rotX 30 meshSource 3\n";
    folder.write("chara/walk.anm", encoded(animeText("walker.mdl", tracks, 20, 3)));
    folder.write("chara/walker.cha", "MODEL:[walker.mdl]BOX:[box.x]ANIME:[0,walk.anm]");
}

// A game folder with the walker, and an object manager on a 640 × 480 display whose device is the
// software device (drawing) or a counting one.
struct ObjectScene {
    explicit ObjectScene(bool drawing) {
        model::clearFolderPrefixes();
        writeWalker(folder);
        display = std::make_unique<render3d::GX_D3D>(
            backend,
            [this, drawing](platform::DeviceType,
                            const platform::RenderTarget& target) -> std::unique_ptr<platform::Device3D> {
                auto real = platform::createDevice3D(platform::DeviceType::RgbEmulation, target);
                if (drawing) return real;
                auto made = std::make_unique<CountingDevice>(std::move(real));
                counting = made.get();
                return made;
            });
        display->prepare(32);
        display->setWindow(window.get(), true, 640, 480);
        display->createDisplay();
        display->setTextureFolder("");
        display->setAlphaFlag(true);
        display->applyAlphaState();
        objects.attachDisplay(*display);
    }
    ~ObjectScene() { objects.detachDisplay(); }

    testing_support::GameFolder folder;
    std::ostringstream boxes;
    platform::HeadlessBackend backend{std::make_unique<platform::VirtualClock>(), {}, boxes};
    std::unique_ptr<platform::Window> window = backend.createWindow({});
    CountingDevice* counting = nullptr;
    std::unique_ptr<render3d::GX_D3D> display;
    model::ObjectManager objects{[](std::string_view, std::string_view) {}};
};

// 600 walkers in a grid of 30 × 20 that fills the view from 95 units away (each about 20 pixels
// tall), all outlined, every second one coloured; one frame a repetition, the animation advancing.
void BM_ObjectPasses(benchmark::State& state) {
    const bool drawing = state.range(0) != 0;
    ObjectScene scene(drawing);
    std::vector<PorigonRecord> walkers(600);
    for (int i = 0; i < 600; ++i) {
        PorigonRecord& r = walkers[i];
        r.index = i;
        if (!scene.objects.load(r, "chara\\walker.cha")) state.SkipWithError("the walker does not load");
        r.x = (static_cast<float>(i % 30) - 14.5f) * 1.45f;
        r.y = (static_cast<float>(i / 30) - 9.5f) * 1.65f - 0.7f;
        r.ry = static_cast<float>(i * 37 % 360);
        r.isMask = true;
        r.isSetColor = i % 2 == 1;
        r.colorR = 1.0f, r.colorG = 0.5f, r.colorB = 0.2f;
    }
    const D3DVECTOR camera{0, 0, -95};
    D3DMATRIX view;
    render3d::buildLookAtMatrix(view, camera, {0, 0, 0}, {0, 1, 0});
    int frame = 0;
    for (auto _ : state) {
        if (drawing) {
            scene.display->beginFrame();
            scene.display->clearDepth();
            scene.display->setView(view);
        }
        for (PorigonRecord& r : walkers) {
            r.animeFrame = static_cast<float>(frame % 20);
            scene.objects.draw(r);
        }
        scene.objects.drawObjectPasses(camera);
        scene.objects.clearDrawLists();
        if (drawing) scene.display->present(false);
        ++frame;
    }
    if (!drawing) state.counters["triangles"] = static_cast<double>(scene.counting->triangles) / frame;
}
BENCHMARK(BM_ObjectPasses)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 600 cube obstacles (1 × 1 × 1, turned about y), spread over 100 × 100 units or crowded into 3 × 3
// around the origin; the mover (no handle of its own) steps 0.1 units from points among them.
void BM_CheckObst(benchmark::State& state) {
    const bool crowded = state.range(0) != 0;
    ObjectScene scene(false);
    std::mt19937 random(7);
    const float spread = crowded ? 1.5f : 50.0f;
    std::uniform_real_distribution<float> across(-spread, spread), turn(0, 360);
    for (int i = 0; i < 600; ++i) {
        PorigonRecord r;
        r.index = i;
        if (!scene.objects.load(r, "chara\\walker.cha")) state.SkipWithError("the walker does not load");
        r.x = across(random), r.z = across(random), r.ry = turn(random);
        scene.objects.update(r);
    }
    std::vector<std::array<float, 4>> moves(1024);
    for (auto& m : moves) m = {across(random), across(random), turn(random) * 0.017453292f, 0};
    PorigonRecord mover;
    std::size_t i = 0;
    std::int64_t contacts = 0;
    for (auto _ : state) {
        const auto& m = moves[i++ % moves.size()];
        mover.x = mover.previousX = m[0];
        mover.z = mover.previousZ = m[1];
        mover.y = mover.previousY = 0.5f;
        mover.x += 0.1f * std::cos(m[2]);
        mover.z += 0.1f * std::sin(m[2]);
        contacts += scene.objects.checkObst(mover, -1, false) > 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["contacts"] = benchmark::Counter(static_cast<double>(contacts) / static_cast<double>(i));
}
BENCHMARK(BM_CheckObst)->Arg(0)->Arg(1);

void BM_CheckHit(benchmark::State& state) {
    ObjectScene scene(false);
    PorigonRecord cube;
    cube.index = 0;
    if (!scene.objects.load(cube, "chara\\walker.cha")) state.SkipWithError("the walker does not load");
    cube.ry = 30;
    scene.objects.update(cube);
    bool hit = false;
    for (auto _ : state) {
        hit = scene.objects.checkHit(cube, 0.1f, 2, 0.1f, 0.1f, 0.5f, 0.1f);
        benchmark::DoNotOptimize(hit);
    }
    if (!hit) state.SkipWithError("the segment misses");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckHit);

}  // namespace
