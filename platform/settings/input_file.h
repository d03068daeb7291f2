#pragma once
// The key and pad assignment file "input.dat": ten records of two bytes, one per game button in
// order 1 to 10, written by the settings dialog and read by the runtime at start. Both programs
// read and write it here.
//
//   offset 2n      key of game button n + 1: a virtual-key code (the dialog stores the upper-cased
//                  character of the key, which is the code of letters, digits, space and Enter)
//   offset 2n + 1  pad button of game button n + 1 (the dialog stores 0 to 9; the runtime presses
//                  game buttons only with 0 to 7)

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

constexpr size_t kGameButtonCount = 10;

struct InputAssignment {
    // Z, X, C, S, then F2 for the buttons nothing samples.
    std::array<uint8_t, kGameButtonCount> keys{'Z', 'X', 'C', 'S', 0x71, 0x71, 0x71, 0x71, 0x71, 0x71};
    std::array<int8_t, kGameButtonCount> padMap{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
};

constexpr size_t kInputFileSize = 2 * kGameButtonCount;

// The assignment in the bytes of a file that exists: bytes missing at the end leave the defaults,
// bytes after the twentieth are ignored.
InputAssignment inputAssignmentFromBytes(std::string_view bytes);
// The 20 bytes of the file.
std::string inputAssignmentBytes(const InputAssignment& assignment);

// Reads "input.dat" from the working directory: the defaults when it is missing.
InputAssignment readInputAssignment();
// Replaces "input.dat" whole, or leaves it as it was and says why (platform/replace_game_file.h).
bool writeInputAssignment(const InputAssignment& assignment, std::error_code& error);

}  // namespace platform
