#pragma once
// A temporary game folder that is the working directory for the length of a test, as it is for
// a run of the game.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

class GameFolder {
public:
    GameFolder() : previous_(std::filesystem::current_path()) {
        path_ = std::filesystem::temp_directory_path() /
                ("playhost-game-" + std::to_string(getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(path_);
        std::filesystem::current_path(path_);
    }
    ~GameFolder() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
    }
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    void write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories((path_ / name).parent_path());
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }

private:
    static inline int counter_ = 0;
    std::filesystem::path previous_, path_;
};

}  // namespace testing_support
