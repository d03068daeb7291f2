#include "script/game_log.h"

#include <cstdio>

#include "platform/game_files.h"

namespace script {

void GameLog::start(std::time_t startTime) {
    std::tm local{};
    localtime_r(&startTime, &local);
    char name[80];  // room for any year an int holds
    std::snprintf(name, sizeof name, "%04d%02d%02d_%02d%02d%02d.log", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    fileName_ = name;
}

// The whole text is written however long it is; the original's fixed print buffer is not kept.
void GameLog::logPrint(std::string_view text) const {
    if (fileName_.empty()) return;
    std::FILE* file = platform::openGameFile(fileName_, "ab");
    if (!file) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fwrite("\r\n", 1, 2, file);
    std::fclose(file);
}

}  // namespace script
