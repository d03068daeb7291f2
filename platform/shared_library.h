#pragma once
// A plug-in loaded by file name (for example the game folder's pad reader), and its exports.

#include <string>
#include <string_view>

namespace platform {

class SharedLibrary {
public:
    SharedLibrary() = default;
    ~SharedLibrary() { unload(); }
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Loads the library at a game path; false (and nothing loaded) when it cannot be loaded.
    bool load(std::string_view gamePath);
    void unload();
    bool loaded() const { return handle_ != nullptr; }
    // The address of an export; null when missing or when nothing is loaded.
    void* symbol(const std::string& name) const;

private:
    void* handle_ = nullptr;
};

}  // namespace platform
