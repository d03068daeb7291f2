/*
 * Writes and reads Images as PNG through libpng's simplified API. Writing picks the format from
 * the pixels: if any pixel is not fully opaque the alpha channel is kept, otherwise the pixels are
 * repacked as three bytes each in red, green, blue order. Reading asks libpng for BGRA so that, in
 * little-endian memory, the bytes land as the Image's 0xAARRGGBB values.
 */
#include "platform/video/png_image.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

bool isOpaque(const Image& image) {
    return std::all_of(image.pixels.begin(), image.pixels.end(), [](std::uint32_t p) { return (p >> 24) == 0xFF; });
}

png_image describe(const Image& image, png_uint_32 format) {
    png_image description;
    // The simplified API needs the png_image zeroed with only its version set before use.
    std::memset(&description, 0, sizeof description);
    description.version = PNG_IMAGE_VERSION;
    description.width = static_cast<png_uint_32>(image.width);
    description.height = static_cast<png_uint_32>(image.height);
    description.format = format;
    return description;
}

}  // namespace

bool writePng(const std::string& path, const Image& image) {
    // An empty image writes no file and reports failure.
    if (image.width <= 0 || image.height <= 0) return false;
    if (!isOpaque(image)) {
        // 0xAARRGGBB in little-endian memory is the byte order blue, green, red, alpha.
        png_image description = describe(image, PNG_FORMAT_BGRA);
        // A row stride of 0 tells libpng the rows are packed, width pixels apart.
        return png_image_write_to_file(&description, path.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
    }
    std::vector<std::uint8_t> rgb;
    rgb.reserve(image.pixels.size() * 3);
    for (const std::uint32_t p : image.pixels) {
        rgb.push_back(static_cast<std::uint8_t>(p >> 16));
        rgb.push_back(static_cast<std::uint8_t>(p >> 8));
        rgb.push_back(static_cast<std::uint8_t>(p));
    }
    png_image description = describe(image, PNG_FORMAT_RGB);
    return png_image_write_to_file(&description, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

std::optional<Image> readPng(const std::string& path) {
    png_image description;
    std::memset(&description, 0, sizeof description);
    description.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&description, path.c_str())) return std::nullopt;
    description.format = PNG_FORMAT_BGRA;
    Image image{static_cast<int>(description.width), static_cast<int>(description.height), {}};
    image.pixels.resize(static_cast<std::size_t>(description.width) * description.height);
    // On failure the read state is freed here; a successful png_image_finish_read has already
    // released it.
    if (!png_image_finish_read(&description, nullptr, image.pixels.data(), 0, nullptr)) {
        png_image_free(&description);
        return std::nullopt;
    }
    return image;
}

}  // namespace platform
