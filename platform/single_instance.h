#pragma once
// At most one running copy of the game per machine, keyed by a name. The key is an abstract Unix
// socket: the kernel releases it when the process ends, however it ends, so a crashed run never
// blocks the next one.

#include <string>

namespace platform {

class SingleInstance {
public:
    // Takes the key; `acquired()` tells whether this process is the only one holding it.
    explicit SingleInstance(const std::string& key);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    bool acquired() const { return socket_ >= 0; }

private:
    int socket_ = -1;
};

}  // namespace platform
