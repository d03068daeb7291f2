// Fuzz target: any bytes as a texture and its alpha companion, loaded through the texture table at
// a 16- or 32-bit display depth and drawn once as a turned screen picture.
// Input: one byte choosing the depth (even 16, odd 32), two bytes (little-endian) giving the length
// of the texture file, the texture file, then the companion file.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/device3d/device3d.h"
#include "render3d/picture_entry.h"
#include "render3d/screen_quad.h"
#include "render3d/texture_table.h"

namespace {

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const int colourDepth = data[0] % 2 == 0 ? 16 : 32;
    const std::size_t textureSize = std::min<std::size_t>(data[1] | data[2] << 8, size - 3);
    static const std::string folder = "/tmp/playhost-fuzz-texture-" + std::to_string(getpid()) + "-";
    writeFile(folder + "t.bmp", data + 3, textureSize);
    writeFile(folder + "t_a.bmp", data + 3 + textureSize, size - 3 - textureSize);

    std::vector<std::uint32_t> pixels(32 * 32);
    const auto device = platform::createDevice3D(platform::DeviceType::RgbEmulation, {pixels.data(), 32, 32, 32});
    std::unique_ptr<display::GX_BMP> holder;
    render3d::TextureTable textures(colourDepth, holder, [] {});
    textures.attachDevice(*device, colourDepth == 16 ? platform::kArgb4444 : platform::kArgb8888);
    textures.setTextureFolder(folder);
    const int index = textures.findOrLoadTexture("t.bmp");
    render3d::PICTURE_ENTRY picture{0, 16, 16, 24, 12, 30, 0xFFFFFFFF, 0, 0, 7, 5, 0.5f, 0.5f, 0};
    render3d::drawScreenQuad(*device, textures, index, picture);

    std::remove((folder + "t.bmp").c_str());
    std::remove((folder + "t_a.bmp").c_str());
    return 0;
}
