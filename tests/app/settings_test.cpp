/*
 * Checks app::readSettings against init.dat files of each length. readSettings takes no path, so
 * each case relies on the GameFolder it makes holding the file it reads.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include "tests/support/game_folder.h"

namespace {

struct SettingsCase {
    const char* name;
    bool fileExists;
    std::string bytes;
    uint32_t version;
    uint8_t fullScreen, halfSize, colourDepth, usePad;
};

// Reading the whole-file row: four bytes give version 1, then 1, 1, 0x20 and 1 become fullScreen
// 1, halfSize 1, colourDepth 32 and usePad 1. No file means windowed, but a file shorter than 5
// bytes means full screen. Shorter files keep the defaults for the bytes they lack, and bytes past
// the eighth are ignored.
const SettingsCase kCases[] = {
    {"missing file: window mode", false, "", 1, 0, 0, 16, 0},
    {"empty file: full screen", true, "", 1, 1, 0, 16, 0},
    {"2 bytes", true, std::string("\x01\x00", 2), 1, 1, 0, 16, 0},
    {"4 bytes", true, std::string("\x01\x00\x00\x00", 4), 1, 1, 0, 16, 0},
    {"5 bytes, fifth 0", true, std::string("\x01\x00\x00\x00\x00", 5), 1, 0, 0, 16, 0},
    {"whole file", true, std::string("\x01\x00\x00\x00\x01\x01\x20\x01", 8), 1, 1, 1, 32, 1},
    {"version 2 still used", true, std::string("\x02\x00\x00\x00\x00\x01\x10\x00", 8), 2, 0, 1, 16, 0},
    {"full screen 2 kept as read", true, std::string("\x01\x00\x00\x00\x02\x00\x10\x00", 8), 1, 2, 0, 16, 0},
    {"longer file: the rest ignored", true, std::string("\x01\x00\x00\x00\x00\x00\x08\x00\xFF\xFF", 10), 1, 0, 0, 8, 0},
};

TEST(ReadSettings, FollowsTheFieldRules) {
    for (const SettingsCase& c : kCases) {
        testing_support::GameFolder folder;
        if (c.fileExists) folder.write("init.dat", c.bytes);
        const app::Settings settings = app::readSettings();
        EXPECT_EQ(settings.version, c.version) << c.name;
        EXPECT_EQ(settings.fullScreen, c.fullScreen) << c.name;
        EXPECT_EQ(settings.halfSize, c.halfSize) << c.name;
        EXPECT_EQ(settings.colourDepth, c.colourDepth) << c.name;
        EXPECT_EQ(settings.usePad, c.usePad) << c.name;
    }
}

// Matching "INIT.DAT" shows the name is found without regard to letter case.
TEST(ReadSettings, FindsTheFileWhateverItsLetterCase) {
    testing_support::GameFolder folder;
    folder.write("INIT.DAT", std::string("\x01\x00\x00\x00\x00\x01\x20\x00", 8));
    EXPECT_EQ(app::readSettings().colourDepth, 32);
}

}  // namespace
