#include "script/data_store.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/game_files.h"
#include "platform/replace_game_file.h"

namespace script {
namespace {

std::string_view upToZero(std::string_view bytes) {
    return bytes.substr(0, bytes.find('\0'));
}

// How `c` is written between the double quotes of a script string; nullptr when as it is.
// Unescaped, one quote, backslash or line break makes the whole save fail when it is run, and many
// Shift-JIS characters (表 ソ 能) end in the backslash's byte.
const char* escapeOf(char c) {
    switch (c) {
        case '\\':
            return "\\\\";
        case '"':
            return "\\\"";
        case '\r':
            return "\\r";
        case '\n':
            return "\\n";
        default:
            return nullptr;
    }
}

// Appends `bytes` escaped, the runs between escapes whole.
void appendEscaped(std::string& text, std::string_view bytes) {
    size_t runStart = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (const char* escape = escapeOf(bytes[i])) {
            text.append(bytes.substr(runStart, i - runStart)).append(escape);
            runStart = i + 1;
        }
    }
    text.append(bytes.substr(runStart));
}

// The game file's bytes up to its end or its first zero byte; false when it cannot be opened or
// read. It is read to its end rather than to the length its end seeks to: a folder opens too, and
// only reading it fails.
bool readUpToZero(std::string_view fileName, std::string& text) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(platform::openGameFile(fileName, "rb"), std::fclose);
    if (!file) return false;
    char chunk[65536];
    while (const size_t count = std::fread(chunk, 1, sizeof chunk, file.get())) {
        const void* zero = std::memchr(chunk, 0, count);
        text.append(chunk, zero ? static_cast<const char*>(zero) - chunk : count);
        if (zero) return true;
    }
    return !std::ferror(file.get());
}

}  // namespace

void DataStore::setData(std::string_view key, std::string_view value) {
    key = upToZero(key);
    value = upToZero(value);
    if (const auto entry = entries_.find(key); entry != entries_.end()) {
        entry->second.assign(value);
    } else {
        entries_.emplace(key, value);
    }
}

std::string DataStore::getData(std::string_view key) {
    key = upToZero(key);
    if (const auto entry = entries_.find(key); entry != entries_.end()) return entry->second;
    entries_.emplace(key, std::string());
    return {};
}

void DataStore::clearData() {
    entries_.clear();
    loadText_.clear();
}

std::string DataStore::saveText() const {
    static constexpr std::string_view kOpen = "setData(\"", kBetween = "\",\"", kClose = "\");";
    size_t size = 0;
    for (const auto& [key, value] : entries_)
        size += kOpen.size() + key.size() + kBetween.size() + value.size() + kClose.size();
    std::string text;
    text.reserve(size);
    for (const auto& [key, value] : entries_) {
        text += kOpen;
        appendEscaped(text, key);
        text += kBetween;
        appendEscaped(text, value);
        text += kClose;
    }
    return text;
}

bool DataStore::saveData(std::string_view fileName) const {
    return platform::replaceGameFile(fileName, saveText());
}

bool DataStore::loadData(std::string_view fileName) {
    std::string text;
    if (!readUpToZero(fileName, text)) {
        loadText_.clear();
        return false;
    }
    entries_.clear();
    loadText_ = std::move(text);
    return true;
}

}  // namespace script
