/*
 * Reads only the leading bytes of a game file; the unique_ptr's fclose closes the handle on every
 * return.
 */
#include "platform/settings/settings_file.h"

#include <cstdio>
#include <memory>

#include "platform/game_files.h"

namespace platform {

std::optional<std::string> readSettingsFile(std::string_view gamePath, size_t maxBytes) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(openGameFile(gamePath, "rb"), std::fclose);
    if (!file) return std::nullopt;
    std::string bytes(maxBytes, '\0');
    // A short read at end of file is not an error; the string shrinks to the bytes actually read.
    bytes.resize(std::fread(bytes.data(), 1, maxBytes, file.get()));
    if (std::ferror(file.get())) return std::nullopt;  // a folder by that name, an unreadable disk
    return bytes;
}

}  // namespace platform
