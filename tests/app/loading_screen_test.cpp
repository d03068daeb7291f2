// The loading screen as playhost shows it, from the command line to the PNG: the real display,
// the shell's texts and the screenshot of tick 0, compared with the pictures kept beside this test.
// PLAYHOST_UPDATE_GOLDEN=1 rewrites those pictures after a deliberate change.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/video/png_image.h"
#include "tests/support/game_folder.h"
#include "tests/support/golden_image.h"

namespace {

TEST(LoadingScreen, MatchesTheGoldenImageAtBothWindowSizes) {
    const struct {
        const char* golden;
        std::string initDat;
        int width, height;
    } cases[] = {
        {"golden/loading_screen_640x480.png", "", 640, 480},
        // Half size: the banner's rectangle lies outside the 320x240 picture, as on the original.
        {"golden/loading_screen_320x240.png", std::string("\x01\x00\x00\x00\x00\x01\x10\x00", 8), 320, 240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        const std::filesystem::path golden = std::filesystem::absolute(c.golden);
        testing_support::GameFolder folder;
        if (!c.initDat.empty()) folder.write("init.dat", c.initDat);
        const std::filesystem::path shot = folder.path() / "load.png";
        const std::string command = std::string(PLAYHOST_PATH) +
                                    " --headless --virtual-clock --ticks 1 --screenshot 0:" + shot.string() + " " +
                                    folder.path().string();
        ASSERT_EQ(std::system(command.c_str()), 0) << command;

        const auto actual = platform::readPng(shot.string());
        ASSERT_TRUE(actual.has_value());
        EXPECT_EQ(actual->width, c.width);
        EXPECT_EQ(actual->height, c.height);
        testing_support::expectMatchesGolden(*actual, golden, 40);
    }
}

}  // namespace
