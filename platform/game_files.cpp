/*
 * Turns a game path with backslash or slash separators and possibly Shift JIS names into a real
 * path, then opens or removes files through it. resolveGamePath walks the pieces from the root or
 * the current folder. A piece that exists is kept as written; otherwise its UTF-8 form, then a
 * letter-case-blind match of the raw name, then one of the UTF-8 name is tried.
 */
#include "platform/game_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "platform/shift_jis.h"

namespace platform {
namespace {

// A Shift JIS lead byte takes the next byte with it, as that byte may equal a backslash. For
// example, "a\b\" gives "a", "b" and "".
std::vector<std::string> splitComponents(std::string_view gamePath) {
    std::vector<std::string> components;
    std::string current;
    for (size_t i = 0; i < gamePath.size(); ++i) {
        const auto byte = static_cast<unsigned char>(gamePath[i]);
        if (isShiftJisLeadByte(byte) && i + 1 < gamePath.size()) {
            current += gamePath[i];
            current += gamePath[++i];
        } else if (byte == '\\' || byte == '/') {
            components.push_back(std::move(current));
            current.clear();
        } else {
            current += gamePath[i];
        }
    }
    components.push_back(std::move(current));
    return components;
}

// lstat, so a symlink whose target is gone still counts as present.
bool exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The name of the entry in `folder` that is `name` but for ASCII letter case; empty when none.
std::string findIgnoringCase(const std::string& folder, std::string_view name) {
    // An empty folder is a relative path's start: the current folder.
    std::unique_ptr<DIR, int (*)(DIR*)> directory(opendir(folder.empty() ? "." : folder.c_str()), closedir);
    if (!directory) return {};
    while (const dirent* entry = readdir(directory.get())) {
        if (equalIgnoringAsciiCase(entry->d_name, name)) return entry->d_name;
    }
    return {};
}

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder == "/") return folder + name;
    return folder + "/" + name;
}

}  // namespace

std::string resolveGamePath(std::string_view gamePath) {
    const std::vector<std::string> components = splitComponents(gamePath);
    // The leading separator leaves an empty first piece, so the loop starts past it.
    const bool absolute = !gamePath.empty() && (gamePath[0] == '/' || gamePath[0] == '\\');
    std::string path(absolute ? 1 : 0, '/');
    bool missing = false;  // once a folder is missing, nothing below it can be found
    for (size_t i = absolute ? 1 : 0; i < components.size(); ++i) {
        const std::string& component = components[i];
        if (component.empty() || component == ".") continue;
        const std::optional<std::string> utf8 = shiftJisToUtf8(component);
        std::string chosen = utf8.value_or(component);
        if (!missing && component != ".." && !exists(join(path, component))) {
            if (utf8 && exists(join(path, *utf8))) {
                chosen = *utf8;
            } else if (std::string found = findIgnoringCase(path, component); !found.empty()) {
                chosen = found;
            } else if (std::string found = utf8 ? findIgnoringCase(path, *utf8) : ""; !found.empty()) {
                chosen = found;
            } else {
                // Every later piece is joined unchecked, in UTF-8 where it converts.
                missing = true;
            }
        } else if (!missing) {
            chosen = component;
        }
        path = join(path, chosen);
    }
    return path;
}

FILE* openGameFile(std::string_view gamePath, const char* mode) {
    return std::fopen(resolveGamePath(gamePath).c_str(), mode);
}

bool removeGameFile(std::string_view gamePath) {
    // A file that was already absent counts as removed.
    return unlink(resolveGamePath(gamePath).c_str()) == 0 || errno == ENOENT;
}

}  // namespace platform
