#pragma once
// Reading and writing golden PNGs for the rasterizer tests through libpng's simplified API. Test-only
// stand-in until the shared PNG helper of platform/video is in the build.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct TestImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first
};

bool writeTestPng(const std::string& path, const TestImage& image);
std::optional<TestImage> readTestPng(const std::string& path);

}  // namespace platform
