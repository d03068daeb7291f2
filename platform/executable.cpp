/*
 * Finds the running program's folder by reading the /proc/self/exe link and cutting at its last
 * slash.
 */
#include "platform/executable.h"

#include <unistd.h>

#include <climits>

namespace platform {

std::string executableFolder() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return {};
    std::string path(buffer, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    // A program at the root gives "/".
    return slash == std::string::npos ? std::string{} : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace platform
