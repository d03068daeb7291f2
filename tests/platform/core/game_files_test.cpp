#include "platform/game_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A game folder of its own as the working directory, as the runtime has it.
class GameFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        folder_ = fs::temp_directory_path() / ("playhost-files-" + std::to_string(getpid()));
        fs::create_directories(folder_ / "wave");
        fs::create_directories(folder_ / "script");
        touch("wave/temp.wav");
        touch("script/init.nut");
        touch("\xE3\x82\xBD.txt");  // "ソ.txt" in UTF-8, as an archive tool unpacks it
        touch("\x83\x5C.dat");      // "ソ.dat" with its Shift-JIS bytes kept
        fs::current_path(folder_);
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }
    void touch(const std::string& name) { std::ofstream(folder_ / name) << "x"; }

    fs::path previous_, folder_;
};

TEST_F(GameFilesTest, ResolvesGamePathsToTheFilesOnDisk) {
    const struct {
        const char* gamePath;
        const char* expected;
    } cases[] = {
        {"wave\\temp.wav", "wave/temp.wav"},
        {"WAVE\\Temp.WAV", "wave/temp.wav"},
        {"Script/INIT.nut", "script/init.nut"},
        {".\\script\\init.nut", "script/init.nut"},
        // 0x5C is the second byte of the Shift-JIS "ソ", not a folder separator.
        {"\x83\x5C.txt", "\xE3\x82\xBD.txt"},
        {"\x83\x5C.TXT", "\xE3\x82\xBD.txt"},
        {"\x83\x5C.dat", "\x83\x5C.dat"},
        // Files still to be written keep the name given, in UTF-8.
        {"save\\\x83\x5C\x83\x93.sav", "save/\xE3\x82\xBD\xE3\x83\xB3.sav"},
        {"wave\\NEW.wav", "wave/NEW.wav"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::resolveGamePath(c.gamePath), c.expected) << c.gamePath;
}

TEST_F(GameFilesTest, ResolvesAbsolutePaths) {
    const std::string root = folder_.string();
    EXPECT_EQ(platform::resolveGamePath(root + "/WAVE\\TEMP.wav"), root + "/wave/temp.wav");
}

TEST_F(GameFilesTest, OpensAndRemovesThroughTheResolver) {
    FILE* file = platform::openGameFile("SCRIPT\\Init.NUT", "rb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_TRUE(platform::removeGameFile("Wave\\Temp.wav"));
    EXPECT_FALSE(fs::exists("wave/temp.wav"));
    EXPECT_TRUE(platform::removeGameFile("wave\\temp.wav")) << "a missing file counts as removed";
}

}  // namespace
