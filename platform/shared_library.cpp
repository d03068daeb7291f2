#include "platform/shared_library.h"

#include <dlfcn.h>

#include "platform/game_files.h"

namespace platform {

bool SharedLibrary::load(std::string_view gamePath) {
    unload();
    std::string path = resolveGamePath(gamePath);
    // A bare name would make dlopen search the system's library folders instead of the game's.
    if (path.find('/') == std::string::npos) path = "./" + path;
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    return handle_ != nullptr;
}

void SharedLibrary::unload() {
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
}

void* SharedLibrary::symbol(const std::string& name) const {
    return handle_ ? dlsym(handle_, name.c_str()) : nullptr;
}

}  // namespace platform
