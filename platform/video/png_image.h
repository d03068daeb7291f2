#pragma once

// PNG files through libpng: screenshots of the presented frame and the golden images that tests
// compare them with.

#include <optional>
#include <string>

#include "platform/video/image.h"

namespace platform {

// Writes image as an 8-bit RGB file, or RGBA when any pixel is not opaque. False when the file
// cannot be written.
bool writePng(const std::string& path, const Image& image);

// Reads any PNG into 0xAARRGGBB pixels. nullopt when the file is missing or not a readable PNG.
std::optional<Image> readPng(const std::string& path);

}  // namespace platform
