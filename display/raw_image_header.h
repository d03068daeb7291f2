#pragma once

// The header of the system's raw image formats: "G" and a kind letter ('2' for 24-bit "G2", 'P'
// and 'Z' for 8-bit "GP" and "GZ"), then height and width as int32.

#include <cstdint>
#include <optional>

#include "platform/binary_file.h"

namespace display {

struct RawImageHeader {
    char kind = 0;
    std::int32_t height = 0;
    std::int32_t width = 0;
};

// nullopt when the file is shorter than the header or does not start with "G".
std::optional<RawImageHeader> readRawImageHeader(platform::BinaryFile& file);

}  // namespace display
