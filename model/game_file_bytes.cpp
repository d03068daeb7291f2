/*
 * Opens a game file through the platform resolver, checks with fstat that it is a regular file,
 * and reads it into a string. Both public readers share readGameFile and differ only in whether a
 * file past the limit is cut or refused.
 */
#include "model/game_file_bytes.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/game_files.h"

namespace model {

namespace {

GameFileBytes readGameFile(std::string_view path, std::size_t limit, bool cutAtLimit) {
    GameFileBytes result;
    // fclose runs on every return path once the open succeeded.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(platform::openGameFile(path, "rb"), std::fclose);
    struct stat status {};
    // A folder opens for reading on Linux, but is no file.
    if (!file || fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode)) return result;
    auto size = static_cast<std::size_t>(status.st_size);
    result.opened = true;
    if (size > limit) {
        if (!cutAtLimit) {
            result.tooLarge = true;
            return result;
        }
        size = limit;
    }
    result.bytes.resize(size);
    // A short read shrinks bytes to what fread delivered, so bytes can be shorter than the stat
    // size.
    result.bytes.resize(std::fread(result.bytes.data(), 1, size, file.get()));
    return result;
}

}  // namespace

GameFileBytes readGameFileBytes(std::string_view path, std::size_t limit) {
    return readGameFile(path, limit, false);
}

GameFileBytes readGameFileStart(std::string_view path, std::size_t maxBytes) {
    return readGameFile(path, maxBytes, true);
}

std::size_t lineOfOffset(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + offset, '\n'));
}

}  // namespace model
