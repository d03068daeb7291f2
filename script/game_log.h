#pragma once
// The log of a run: everything the scripts print and every script error report, one print at a
// time, each followed by CR LF. The file is opened, appended to and closed for every print, so the
// log is complete even when the process dies; a log that cannot be opened loses the text silently.
// The file is named from the local time the game started, "YYYYMMDD_HHMMSS.log", in the game
// folder, and is made by the first print.

#include <ctime>
#include <string>
#include <string_view>

namespace script {

class GameLog {
public:
    // Names the log from `startTime` (local time).
    void start(std::time_t startTime);
    void logPrint(std::string_view text) const;
    const std::string& fileName() const { return fileName_; }

private:
    std::string fileName_;
};

}  // namespace script
