/*
 * Converts the 8-byte display settings record to and from Settings, and reads or replaces the file
 * through the shared game-file helpers; only the byte functions know the layout.
 */
#include "platform/settings/init_file.h"

#include "platform/replace_game_file.h"
#include "platform/settings/settings_file.h"

namespace platform {
namespace {

constexpr char kFileName[] = "init.dat";

}  // namespace

Settings settingsFromBytes(std::string_view bytes) {
    Settings settings;
    settings.version = 1;
    if (bytes.size() >= 4) {
        settings.version = 0;
        // Bytes 3 down to 0 are shifted in, so byte 0 ends lowest (little-endian): 01 00 00 00
        // gives 1.
        for (int i = 3; i >= 0; --i) settings.version = settings.version << 8 | static_cast<uint8_t>(bytes[i]);
    }
    // Each byte field read one after the other: once the file has ended, every later field takes
    // its cut-short value.
    const auto byteAt = [&bytes](size_t offset, uint8_t valueWhenCut) {
        return offset < bytes.size() ? static_cast<uint8_t>(bytes[offset]) : valueWhenCut;
    };
    settings.fullScreen = byteAt(4, 1);
    settings.halfSize = byteAt(5, 0);
    settings.colourDepth = byteAt(6, 16);
    settings.usePad = byteAt(7, 0);
    return settings;
}

std::string settingsBytes(const Settings& settings) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(settings.version >> (8 * i) & 0xFF);
    bytes += static_cast<char>(settings.fullScreen);
    bytes += static_cast<char>(settings.halfSize);
    bytes += static_cast<char>(settings.colourDepth);
    bytes += static_cast<char>(settings.usePad);
    return bytes;
}

Settings readSettings() {
    const std::optional<std::string> bytes = readSettingsFile(kFileName, kSettingsFileSize);
    // A missing file gives Settings{} with fullScreen 0, while an empty or short file gives
    // fullScreen 1 through the cut-short values.
    return bytes ? settingsFromBytes(*bytes) : Settings{};
}

bool writeSettings(const Settings& settings, std::error_code& error) {
    return replaceGameFile(kFileName, settingsBytes(settings), &error);
}

}  // namespace platform
