/*
 * Reads and writes the dialog's two settings files and converts between what a player types and
 * the one-byte keys stored. read() keeps a display block only of a known version, and write()
 * tries both files and gathers every failure into one message. The free functions map a typed
 * character to a stored key, and stored values to field text.
 */
#include "config/config_settings.h"

#include "platform/shift_jis.h"

namespace config {

ConfigSettings ConfigSettings::read() {
    ConfigSettings settings;
    settings.display = platform::readSettings();
    if (settings.display.version != 1) {
        // A format the dialog does not know: its four bytes are not read, only its version is kept.
        const uint32_t version = settings.display.version;
        settings.display = platform::Settings{};
        settings.display.version = version;
    }
    settings.input = platform::readInputAssignment();
    return settings;
}

std::optional<std::string> ConfigSettings::write() const {
    std::string failures;
    const auto note = [&failures](const char* file, const std::error_code& error) {
        if (!failures.empty()) failures += "\n";
        failures += std::string(file) + " を書き込めませんでした（" + error.message() + "）";
    };
    std::error_code error;
    // The second write runs even when the first fails, so one unwritable file never holds back the
    // other. The shared error is read only right after its own call.
    if (!platform::writeSettings(display, error)) note("init.dat", error);
    if (!platform::writeInputAssignment(input, error)) note("input.dat", error);
    if (failures.empty()) return std::nullopt;
    return failures;
}

std::optional<uint8_t> capturedKey(char32_t typed) {
    if (typed == U'\r' || typed == U'\b') return static_cast<uint8_t>(typed);
    if (typed < 0x20 || typed > 0x7E) return std::nullopt;
    // Lower case becomes upper by subtracting 0x20: 'a' (0x61) is stored as 'A' (0x41).
    if (typed >= U'a' && typed <= U'z') typed -= U'a' - U'A';
    return static_cast<uint8_t>(typed);
}

std::string keyText(uint8_t key) {
    if (key == 0) return "";
    return platform::shiftJisToUtf8Lossy(std::string(1, static_cast<char>(key)));
}

std::string padText(int32_t button) {
    return std::to_string(button) + "ボタン";
}

}  // namespace config
