/*
 * Maps the 20-byte key and pad record to InputAssignment and back, reading at most kInputFileSize
 * bytes and replacing the whole file on write.
 */
#include "platform/settings/input_file.h"

#include "platform/replace_game_file.h"
#include "platform/settings/settings_file.h"

namespace platform {
namespace {

constexpr char kFileName[] = "input.dat";

}  // namespace

InputAssignment inputAssignmentFromBytes(std::string_view bytes) {
    InputAssignment assignment;
    for (size_t n = 0; n < kGameButtonCount; ++n) {
        // Key and pad bytes are checked separately, so a 5-byte file sets keys 0 to 2 and pad
        // buttons 0 and 1, leaving pad button 2 at its default; a pad byte 0xFF reads as -1.
        if (2 * n < bytes.size()) assignment.keys[n] = static_cast<uint8_t>(bytes[2 * n]);
        if (2 * n + 1 < bytes.size()) assignment.padMap[n] = static_cast<int8_t>(bytes[2 * n + 1]);
    }
    return assignment;
}

std::string inputAssignmentBytes(const InputAssignment& assignment) {
    std::string bytes;
    for (size_t n = 0; n < kGameButtonCount; ++n) {
        bytes += static_cast<char>(assignment.keys[n]);
        bytes += static_cast<char>(assignment.padMap[n]);
    }
    return bytes;
}

InputAssignment readInputAssignment() {
    const std::optional<std::string> bytes = readSettingsFile(kFileName, kInputFileSize);
    return bytes ? inputAssignmentFromBytes(*bytes) : InputAssignment{};
}

bool writeInputAssignment(const InputAssignment& assignment, std::error_code& error) {
    return replaceGameFile(kFileName, inputAssignmentBytes(assignment), &error);
}

}  // namespace platform
