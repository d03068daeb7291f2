#pragma once
// The data store: text keys and text values that scripts keep for the whole run, across scenes
// (setData, getData, clearData), and write to save files (saveData). A save file is script text,
// one setData call per entry in key order; loadData does not fill the store but keeps the file's
// text as the load text (getLoadData), which the script runs to set the entries again.

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace script {

class DataStore {
public:
    // Ordered by plain byte-wise comparison, as the save file lists them.
    using Entries = std::map<std::string, std::string, std::less<>>;

    // Keys and values end at their first zero byte, as the zero-terminated strings scripts handed
    // the engine always did; so no save text holds a zero byte, which would end its load text.
    void setData(std::string_view key, std::string_view value);
    // The value of `key`; a missing key is created with the empty value.
    std::string getData(std::string_view key);
    // Removes every entry and empties the load text.
    void clearData();

    // The save file's bytes: for each entry in key order setData("key","value"); with no line
    // break. Inside the quotes \ " CR and LF are written as the script escapes \\ \" \r \n, so
    // running the text gives back every byte; other bytes are written as they are.
    std::string saveText() const;
    // Writes saveText() to the game file `fileName`, replacing it whole or not at all (see
    // platform/replace_game_file.h); false when it could not, and the old file is then as it was.
    bool saveData(std::string_view fileName) const;
    // Reads the game file `fileName` into the load text, up to its first zero byte, and removes
    // every entry. When the file cannot be opened or read: false, the load text is emptied and the
    // entries stay.
    bool loadData(std::string_view fileName);
    // What getLoadData gives scripts: the text the last successful loadData read.
    const std::string& loadText() const { return loadText_; }

    const Entries& entries() const { return entries_; }

private:
    Entries entries_;
    std::string loadText_;
};

}  // namespace script
