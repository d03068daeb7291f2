// Fuzz target: any bytes as an image file, through the format choice, every reader, and a blit of
// whatever loaded.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "display/load_image_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/playhost-fuzz-image-" + std::to_string(getpid());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    std::unique_ptr<display::GX_BMP> holder;
    if (display::loadImageFile(path.c_str(), holder)) {
        platform::Surface surface(64, 64);
        display::GX_BMP::blitToDC(surface, -3, -5, holder->width() + 8, holder->height() + 8, *holder, 0, 0);
    }
    std::remove(path.c_str());
    return 0;
}
