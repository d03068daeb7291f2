/*
 * Claims a machine-wide name by binding an abstract Unix socket; the bound descriptor is held for
 * the object's lifetime, and closing it in the destructor releases the name.
 */
#include "platform/single_instance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace platform {

SingleInstance::SingleInstance(const std::string& key) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name starts with a zero byte and lives in no file system.
    const size_t length = std::min(key.size(), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, key.data(), length);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
    // The length passed counts only the zero byte and the key bytes, so the name is exactly those;
    // bind fails while another process holds the same name.
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0) {
        close(fd);
        return;
    }
    socket_ = fd;
}

SingleInstance::~SingleInstance() {
    if (socket_ >= 0) close(socket_);
}

}  // namespace platform
