/*
 * Converts between TestImage pixels and PNG files through libpng's simplified API. The writer
 * forces every alpha byte to 0xFF and the reader masks alpha off again, so an image that is
 * written and read back compares equal to its 0x00RRGGBB pixels.
 */
#include "test_png.h"

#include <png.h>

namespace platform {

bool writeTestPng(const std::string& path, const TestImage& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB
    // A separate vector, so the caller's image keeps its zero alpha bytes.
    std::vector<uint32_t> opaque(image.pixels);
    for (uint32_t& p : opaque) p |= 0xFF000000u;
    return png_image_write_to_file(&png, path.c_str(), 0, opaque.data(), 0, nullptr) != 0;
}

std::optional<TestImage> readTestPng(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return std::nullopt;
    png.format = PNG_FORMAT_BGRA;
    TestImage image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
    image.pixels.resize(static_cast<size_t>(png.width) * png.height);
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) return std::nullopt;
    // Undoes the opaque alpha that the write added, leaving 0x00RRGGBB.
    for (uint32_t& p : image.pixels) p &= 0x00FFFFFFu;
    return image;
}

}  // namespace platform
