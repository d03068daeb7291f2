// Any bytes as "init.dat" and as "input.dat": the readers take whatever they are given, and what
// they read is written back as the same leading bytes and reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/settings/init_file.h"
#include "platform/settings/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const platform::Settings settings = platform::settingsFromBytes(bytes);
    const std::string settingsWritten = platform::settingsBytes(settings);
    if (settingsWritten.size() != platform::kSettingsFileSize) std::abort();
    if (size >= platform::kSettingsFileSize && settingsWritten != bytes.substr(0, platform::kSettingsFileSize)) {
        std::abort();
    }
    if (platform::settingsBytes(platform::settingsFromBytes(settingsWritten)) != settingsWritten) std::abort();

    const platform::InputAssignment assignment = platform::inputAssignmentFromBytes(bytes);
    const std::string assignmentWritten = platform::inputAssignmentBytes(assignment);
    if (assignmentWritten.size() != platform::kInputFileSize) std::abort();
    if (assignmentWritten.substr(0, size) != bytes.substr(0, platform::kInputFileSize)) std::abort();
    if (platform::inputAssignmentBytes(platform::inputAssignmentFromBytes(assignmentWritten)) != assignmentWritten) {
        std::abort();
    }
    return 0;
}
