// A frame of a busy game scene on the software 3D device: 640 × 480, about 5,100 textured Gouraud
// triangles in three wobbling layers that each cover the screen once (depth test on, drawn in mixed
// depth order), then 100 alpha-blended, alpha-tested 64 × 64 screen pictures on top. BM_DemoScene
// draws with the widest span functions the processor runs, BM_Sse2DemoScene with the SSE2 baseline.
// Repetitions come from the command line (--benchmark_repetitions=9).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/device3d/device3d.h"
#include "platform/device3d/span_drawing.h"
#include "render3d/math/matrices.h"

namespace {

using namespace platform;

constexpr int kWidth = 640, kHeight = 480;
constexpr int kColumns = 34, kRows = 25;  // quads per layer
constexpr int kQuadsPerDraw = 50;         // a mesh of the engine is drawn with one call
constexpr int kPictures = 100, kPictureSize = 64;

std::shared_ptr<TextureSurface> makeTexture(Device3D& device, uint32_t seed) {
    auto texture = device.createTexture(64, 64, kArgb8888);
    const TextureSurface::Lock lock = texture->lock();
    for (int y = 0; y < 64; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(lock.bits + y * lock.pitch);
        for (int x = 0; x < 64; ++x) {
            const uint32_t shade = ((x / 8 + y / 8) % 2 == 0 ? 0xE0 : 0x60) ^ ((x * y + seed) & 0x1F);
            // Round pictures: transparent outside a circle, so the alpha test has work to do.
            const int dx = x - 32, dy = y - 32;
            const uint32_t alpha = dx * dx + dy * dy < 30 * 30 ? 0xC0 : 0x00;
            row[x] = alpha << 24 | shade << 16 | (shade ^ seed) << 8 | (0xFF - shade);
        }
    }
    texture->unlock();
    return texture;
}

// One layer of world-space quads at about depth `depth`, a little wider than the view.
std::vector<D3DLVERTEX> makeLayer(float depth, uint32_t seed) {
    const float halfWidth = depth * 0.8f, halfHeight = depth * 0.6f;
    auto corner = [&](int i, int j) {
        const float x = -halfWidth + 2 * halfWidth * i / kColumns;
        const float y = halfHeight - 2 * halfHeight * j / kRows;
        const float z = depth + 3.0f * std::sin(i * 0.7f + seed) * std::cos(j * 0.5f);
        const uint32_t color = 0xFF000000u | ((i * 37 + seed) & 0xFF) << 16 | ((j * 53) & 0xFF) << 8 | 0xC0;
        return D3DLVERTEX{x * z / depth, y * z / depth, z, 0, color, 0, i * 0.25f, j * 0.25f};
    };
    std::vector<D3DLVERTEX> vertices;
    for (int j = 0; j < kRows; ++j) {
        for (int i = 0; i < kColumns; ++i) {
            // Clockwise on the screen, as culling keeps them.
            vertices.push_back(corner(i, j));
            vertices.push_back(corner(i + 1, j));
            vertices.push_back(corner(i + 1, j + 1));
            vertices.push_back(corner(i, j));
            vertices.push_back(corner(i + 1, j + 1));
            vertices.push_back(corner(i, j + 1));
        }
    }
    return vertices;
}

std::vector<D3DTLVERTEX> makePictures() {
    std::vector<D3DTLVERTEX> quads;
    for (int k = 0; k < kPictures; ++k) {
        const float x = static_cast<float>((k * 131) % (kWidth - kPictureSize));
        const float y = static_cast<float>((k * 71) % (kHeight - kPictureSize));
        const float angle = k * 0.3f, c = std::cos(angle), s = std::sin(angle), half = kPictureSize / 2.0f;
        const float corners[4][4] = {
            {-half, -half, 0, 0}, {half, -half, 1, 0}, {half, half, 1, 1}, {-half, half, 0, 1}};
        for (const auto& p : corners) {
            quads.push_back(
                {x + half + p[0] * c - p[1] * s, y + half + p[0] * s + p[1] * c, 0, 1, 0xC0FFFFFF, 0, p[2], p[3]});
        }
    }
    return quads;
}

void drawDemoScene(benchmark::State& state) {
    std::vector<uint32_t> pixels(kWidth * kHeight);
    auto device = createDevice3D(DeviceType::RgbEmulation, {pixels.data(), kWidth, kHeight, kWidth});
    D3DMATRIX projection;
    render3d::buildPerspectiveMatrix(projection, 1.0471976f, 0.75f, 1.0f, 1000.0f);
    device->setTransform(TransformKind::Projection, projection);
    const std::shared_ptr<TextureSurface> textures[] = {makeTexture(*device, 1), makeTexture(*device, 2),
                                                        makeTexture(*device, 3)};
    // Middle layer first, then the near one, then the far one: depth tests both pass and fail.
    const std::vector<D3DLVERTEX> layers[] = {makeLayer(24, 0), makeLayer(20, 5), makeLayer(28, 9)};
    const std::vector<D3DTLVERTEX> pictures = makePictures();
    const size_t verticesPerDraw = kQuadsPerDraw * 6;

    for (auto _ : state) {
        device->clearDepth(1.0f);
        device->setDepthTest(true);
        device->setAlphaBlend(false);
        device->setAlphaTest(false);
        for (int layer = 0; layer < 3; ++layer) {
            device->setTexture(textures[layer]);
            const std::span<const D3DLVERTEX> all = layers[layer];
            for (size_t first = 0; first < all.size(); first += verticesPerDraw) {
                device->drawTriangleList(all.subspan(first, std::min(verticesPerDraw, all.size() - first)));
            }
        }
        device->setDepthTest(false);
        device->setAlphaBlend(true);
        device->setBlendFactors(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha);
        device->setAlphaTest(true);
        device->setTexture(textures[0]);
        for (size_t first = 0; first < pictures.size(); first += 4) {
            device->drawTriangleFan(std::span(pictures).subspan(first, 4));
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    const double pixelsPerFrame = 3.0 * kWidth * kHeight + kPictures * kPictureSize * kPictureSize;
    state.counters["Mpixel/s"] =
        benchmark::Counter(pixelsPerFrame * static_cast<double>(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    state.counters["triangles"] = static_cast<double>(3 * kColumns * kRows * 2);
}

void BM_DemoScene(benchmark::State& state) {
    drawDemoScene(state);
}
// Nine repetitions, so the report gives the median frame time (and the spread) without flags.
BENCHMARK(BM_DemoScene)->Unit(benchmark::kMillisecond)->Repetitions(9);

void BM_Sse2DemoScene(benchmark::State& state) {
    const SpanInstructionSet widest = spanInstructionSet();
    useSpanInstructionSet(SpanInstructionSet::Sse2);
    drawDemoScene(state);
    useSpanInstructionSet(widest);
}
BENCHMARK(BM_Sse2DemoScene)->Unit(benchmark::kMillisecond)->Repetitions(9);

}  // namespace
