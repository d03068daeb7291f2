// The display's 2D work per frame: the script text queue (a font request and a string per entry),
// clearing and blitting 640 × 480 surfaces, and loading an image file.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "display/load_image_file.h"
#include "display/text_drawing.h"

namespace {

// A full text queue: 100 entries, each with its own size as scripts give them, half of them
// Japanese ("ゲームスタート" in Shift-JIS).
void textQueue(benchmark::State& state) {
    platform::FontLibrary library([](const std::string&) {});
    platform::TextRenderer renderer(library);
    platform::Surface backBuffer(640, 480);
    const char* texts[] = {"\x83\x51\x81\x5b\x83\x80\x83\x58\x83\x5e\x81\x5b\x83\x67", "SCORE 0012345 TIME 99"};
    for (auto _ : state) {
        for (int entry = 0; entry < 100; ++entry) {
            const int size = 12 + entry % 4 * 4;
            display::setFont(renderer, size, size / 2, 400);
            display::putText(renderer, backBuffer, {entry % 10 * 60, entry / 10 * 45, 640, 480}, texts[entry % 2],
                             0x00FFFFFF);
        }
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(textQueue)->Unit(benchmark::kMillisecond);

void clearBackBuffer(benchmark::State& state) {
    platform::Surface backBuffer(640, 480);
    for (auto _ : state) backBuffer.fill(backBuffer.bounds(), 0);
}
BENCHMARK(clearBackBuffer)->Unit(benchmark::kMicrosecond);

void keyedBlit(benchmark::State& state) {
    platform::Surface backBuffer(640, 480);
    platform::Surface offscreen(640, 480);
    offscreen.fill({0, 0, 320, 480}, 0x00FFFFFF);
    offscreen.setSourceColourKey(0);
    for (auto _ : state) backBuffer.blit(0, 0, offscreen, offscreen.bounds(), true);
}
BENCHMARK(keyedBlit)->Unit(benchmark::kMicrosecond);

void loadG2(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() / "playhost-bench-256.g2").string();
    std::vector<std::uint8_t> file{'G', '2', 0, 1, 0, 0, 0, 1, 0, 0};  // 256 × 256
    file.resize(file.size() + 256 * 256 * 3, 0x80);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
    std::unique_ptr<display::GX_BMP> holder;
    for (auto _ : state) benchmark::DoNotOptimize(display::loadImageFile(path.c_str(), holder));
    std::filesystem::remove(path);
}
BENCHMARK(loadG2)->Unit(benchmark::kMicrosecond);

}  // namespace
