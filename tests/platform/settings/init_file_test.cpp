/*
 * Checks how readSettings turns the bytes of init.dat into Settings and how writeSettings lays
 * them back out. The file holds a little-endian 32-bit version, then one byte each for full
 * screen, half size, colour depth and pad use. Each case writes its bytes into a fresh GameFolder
 * and calls the reader with no path, so the reader finds the file by name.
 */
#include "platform/settings/init_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/game_folder.h"

namespace {

struct SettingsCase {
    const char* name;
    bool fileExists;
    std::string bytes;
    uint32_t version;
    uint8_t fullScreen, halfSize, colourDepth, usePad;
};

// Byte 4 is full screen, 5 half size, 6 colour depth and 7 pad use. A missing file means window
// mode, while a file too short to hold byte 4 means full screen.
const SettingsCase kCases[] = {
    {"missing file: window mode", false, "", 1, 0, 0, 16, 0},
    {"empty file: full screen", true, "", 1, 1, 0, 16, 0},
    {"2 bytes", true, std::string("\x01\x00", 2), 1, 1, 0, 16, 0},
    {"4 bytes", true, std::string("\x01\x00\x00\x00", 4), 1, 1, 0, 16, 0},
    {"5 bytes, fifth 0", true, std::string("\x01\x00\x00\x00\x00", 5), 1, 0, 0, 16, 0},
    {"whole file", true, std::string("\x01\x00\x00\x00\x01\x01\x20\x01", 8), 1, 1, 1, 32, 1},
    {"version 2 still used", true, std::string("\x02\x00\x00\x00\x00\x01\x10\x00", 8), 2, 0, 1, 16, 0},
    {"version from four bytes", true, std::string("\x04\x03\x02\x01\x00\x00\x10\x00", 8), 0x01020304, 0, 0, 16, 0},
    {"full screen 2 kept as read", true, std::string("\x01\x00\x00\x00\x02\x00\x10\x00", 8), 1, 2, 0, 16, 0},
    {"longer file: the rest ignored", true, std::string("\x01\x00\x00\x00\x00\x00\x08\x00\xFF\xFF", 10), 1, 0, 0, 8, 0},
};

TEST(ReadSettings, FollowsTheFieldRules) {
    for (const SettingsCase& c : kCases) {
        SCOPED_TRACE(c.name);
        testing_support::GameFolder folder;
        if (c.fileExists) folder.write("init.dat", c.bytes);
        const platform::Settings settings = platform::readSettings();
        EXPECT_EQ(settings.version, c.version);
        EXPECT_EQ(settings.fullScreen, c.fullScreen);
        EXPECT_EQ(settings.halfSize, c.halfSize);
        EXPECT_EQ(settings.colourDepth, c.colourDepth);
        EXPECT_EQ(settings.usePad, c.usePad);
    }
}

TEST(ReadSettings, FindsTheFileWhateverItsLetterCase) {
    testing_support::GameFolder folder;
    folder.write("INIT.DAT", std::string("\x01\x00\x00\x00\x00\x01\x20\x00", 8));
    EXPECT_EQ(platform::readSettings().colourDepth, 32);
}

TEST(ReadSettings, AFolderByThatNameCountsAsMissing) {
    testing_support::GameFolder folder;
    std::filesystem::create_directory("init.dat");
    // A folder named init.dat counts as a missing file, so full screen is 0 rather than the 1 of
    // an empty file.
    EXPECT_EQ(platform::readSettings().fullScreen, 0);
}

TEST(WriteSettings, WritesTheEightBytesOverTheFileItFinds) {
    testing_support::GameFolder folder;
    folder.write("Init.Dat", "old");
    platform::Settings settings;
    settings.version = 0x01020304;
    settings.fullScreen = 1;
    settings.halfSize = 2;
    settings.colourDepth = 32;
    settings.usePad = 1;
    std::error_code error;
    ASSERT_TRUE(platform::writeSettings(settings, error)) << error.message();
    std::ifstream file(folder.path() / "Init.Dat", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    EXPECT_EQ(bytes.str(), std::string("\x04\x03\x02\x01\x01\x02\x20\x01", 8));
    // The existing file's letter case is kept, and no lowercase file is created beside it.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "init.dat"));
}

}  // namespace
