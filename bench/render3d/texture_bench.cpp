// Texture loading and screen pictures through the texture table: loading a 256 × 256 24-bit image
// with its alpha companion (read, converted to 8-8-8-8 texels, expanded by the device), and a frame's
// full queue of 100 rotated, alpha-blended 64 × 64 pictures on a 640 × 480 back buffer.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/device3d/device3d.h"
#include "render3d/picture_queue.h"
#include "render3d/texture_slots.h"
#include "render3d/texture_table.h"

namespace {

// Builds two small image files in a per-process temporary folder, then times the texture table and
// picture queue against a software device drawing into a 640 × 480 buffer. Scene owns the files,
// the device and the table, and removes the folder when it goes; each benchmark makes its own
// Scene, so setup stays outside the timed loop. The loading benchmark goes by the file name
// relative to the folder, the picture benchmark by the full path.
constexpr int kSide = 256;

// Appends the value as four bytes, least significant first: 256 becomes 00 01 00 00.
void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A 24-bit "G2" image of kSide × kSide pixels whose bytes follow seed.
void writeImage(const std::string& path, std::uint8_t seed) {
    // A two-letter tag, then width and height, then three bytes per pixel with no padding: 6 +
    // 196,608 bytes in all.
    std::vector<std::uint8_t> bytes{'G', '2'};
    put32(bytes, kSide);
    put32(bytes, kSide);
    for (int i = 0; i < kSide * kSide * 3; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 7 + seed));
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

struct Scene {
    // The table takes holder and slots takes the table, so holder and textures must stay declared
    // before the members built from them.
    Scene() : pixels(640 * 480), textures(32, holder, [] {}), slots(textures) {
        folder = std::filesystem::temp_directory_path() / ("playhost-texture-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        writeImage((folder / "tex.bmp").string(), 1);
        writeImage((folder / "tex_a.bmp").string(), 2);
        device = platform::createDevice3D(platform::DeviceType::RgbEmulation, {pixels.data(), 640, 480, 640});
        textures.attachDevice(*device, platform::kArgb8888);
        // The trailing slash lets a bare name such as "tex.bmp" resolve inside the folder.
        textures.setTextureFolder(folder.string() + "/");
    }
    ~Scene() { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    std::vector<std::uint32_t> pixels;
    std::unique_ptr<platform::Device3D> device;
    std::unique_ptr<display::GX_BMP> holder;
    render3d::TextureTable textures;
    render3d::TextureSlots slots;
    render3d::PictureQueue pictures;
};

void BM_LoadTextureWithCompanion(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        const int index = scene.textures.findOrLoadTexture("tex.bmp");
        benchmark::DoNotOptimize(index);
        // Releasing right after loading pairs each load with a release, so the table's 32 entries
        // do not fill up over the iterations.
        scene.textures.releaseTexture(index);
    }
}
BENCHMARK(BM_LoadTextureWithCompanion)->Unit(benchmark::kMillisecond);

void BM_HundredPictures(benchmark::State& state) {
    Scene scene;
    scene.device->setDepthTest(false);
    scene.device->setAlphaBlend(true);
    scene.device->setBlendFactors(platform::BlendFactor::SourceAlpha, platform::BlendFactor::InverseSourceAlpha);
    scene.device->setAlphaTest(true);
    // Slot 0 is loaded by its full path, so the folder prefix is cleared.
    scene.textures.setTextureFolder("");
    scene.slots.loadTexture(0, (scene.folder / "tex.bmp").string());
    for (auto _ : state) {
        for (int i = 0; i < render3d::PictureQueue::kCapacity; ++i) {
            // Ten columns 60 pixels apart and ten rows 44 apart: i = 23 lands at x = 220, y = 128.
            scene.pictures.drawTextureFirst(0, 40 + (i % 10) * 60, 40 + (i / 10) * 44, 64, 64, i * 7, 0, 0, kSide,
                                            kSide, 1, 1, 1, 0.8f, 0.5f, 0.5f);
        }
        scene.pictures.drawPictures(0, scene.slots, scene.textures, *scene.device);
        // Emptying the queue lets the next iteration add its full set again.
        scene.pictures.clear();
    }
}
BENCHMARK(BM_HundredPictures)->Unit(benchmark::kMicrosecond);

}  // namespace
