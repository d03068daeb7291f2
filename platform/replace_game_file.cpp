#include "platform/replace_game_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/game_files.h"

namespace platform {
namespace {

// Writes all of `bytes`, through short writes and interrupted calls; false at the first error (a
// full disk, a file size limit), with errno saying which.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written == 0) errno = EIO;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Makes the rename of a file in this folder last through a power cut. The new file is in place by
// then, so a folder that cannot be synced does not make the save fail.
void syncFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

bool replaceGameFile(std::string_view gamePath, std::string_view bytes, std::error_code* error) {
    // The reason of the first failure, before cleaning up can change errno.
    const auto fail = [error](int code) {
        if (error) *error = std::error_code(code, std::generic_category());
        return false;
    };
    if (gamePath.empty()) return fail(ENOENT);  // names no file, as opening "" fails
    const std::string target = resolveGamePath(gamePath);
    // Beside the target, so the rename stays within one file system. One left by a save that was cut
    // off goes first; creating the file anew never follows a link someone put in its place.
    const std::string temporary = target + ".saving";
    unlink(temporary.c_str());
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return fail(errno);
    const bool written = writeAll(fd, bytes) && fsync(fd) == 0;
    int failure = written ? 0 : errno;
    if (close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) failure = errno;
    if (failure != 0) {
        unlink(temporary.c_str());
        return fail(failure);
    }
    syncFolderOf(target);
    return true;
}

}  // namespace platform
