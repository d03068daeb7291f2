/*
 * Checks how FontLibrary finds fonts through fontconfig. Windows Japanese face names, in
 * full-width or ASCII spelling, resolve to IPA faces, and a user's own aliases still take over. A
 * missing Japanese font is logged once while text falls back to another face, and no fonts at all
 * means no font. Tests that call useConfiguration get a temporary fontconfig file before they
 * create their FontLibrary, TearDown removes it, and log lines reach log_ through logger().
 */
#include "platform/text/font_library.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "ink.h"
#include "platform/text/text_renderer.h"

namespace platform::test {
namespace {

// Runs fontconfig on a configuration of the test's own, named by FONTCONFIG_FILE as a user would.
class FontConfigurationTest : public ::testing::Test {
protected:
    void TearDown() override {
        unsetenv("FONTCONFIG_FILE");
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }

    void useConfiguration(const std::string& body) {
        // mkdtemp replaces the XXXXXX in place, so the unique folder's name is read back from
        // pattern.
        std::string pattern = (std::filesystem::temp_directory_path() / "playhost-fonts-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        const std::filesystem::path file = folder_ / "fonts.conf";
        // The cache directory lies inside the temporary folder, so fontconfig's cache is written
        // there and TearDown removes it too.
        std::ofstream(file) << "<?xml version=\"1.0\"?>\n<fontconfig>\n<cachedir>" << (folder_ / "cache").string()
                            << "</cachedir>\n"
                            << body << "</fontconfig>\n";
        setenv("FONTCONFIG_FILE", file.c_str(), 1);
    }

    std::vector<std::string> log_;
    // The callback keeps `this`, so it must not outlive the fixture; each FontLibrary here is
    // local to its test.
    TextLog logger() {
        return [this](const std::string& line) { log_.push_back(line); };
    }

private:
    std::filesystem::path folder_;
};

// No useConfiguration here, so the system's fontconfig setup is used.
TEST_F(FontConfigurationTest, WindowsJapaneseNamesFindTheIpaFaces) {
    FontLibrary library(logger());
    struct Case {
        const char* asked;
        const char* found;
    };
    for (const Case& c : {Case{"ＭＳ ゴシック", "IPAGothic"}, Case{"MS Gothic", "IPAGothic"},
                          Case{"ＭＳ Ｐゴシック", "IPAPGothic"}, Case{"MS PGothic", "IPAPGothic"}}) {
        const auto font = library.open({c.asked, 16, 0, 400});
        ASSERT_NE(font, nullptr) << c.asked;
        EXPECT_EQ(font->family(), c.found) << c.asked;
    }
    EXPECT_TRUE(log_.empty());
}

TEST_F(FontConfigurationTest, AUsersOwnRuleStillWins) {
    useConfiguration(
        "<dir>/usr/share/fonts</dir>\n"
        "<alias binding=\"same\"><family>MS Gothic</family><prefer><family>IPAMincho</family></prefer></alias>\n"
        "<alias binding=\"same\"><family>ＭＳ "
        "Ｐゴシック</family><prefer><family>IPAPMincho</family></prefer></alias>\n");
    FontLibrary library(logger());
    // The full-width name follows the user's rule written for ASCII MS Gothic. The rule on the
    // full-width P Gothic name, however, leaves ASCII MS PGothic at IPAPGothic.
    EXPECT_EQ(library.open({"ＭＳ ゴシック", 16, 0, 400})->family(), "IPAMincho");
    EXPECT_EQ(library.open({"MS Gothic", 16, 0, 400})->family(), "IPAMincho");
    EXPECT_EQ(library.open({"ＭＳ Ｐゴシック", 16, 0, 400})->family(), "IPAPMincho");
    EXPECT_EQ(library.open({"MS PGothic", 16, 0, 400})->family(), "IPAPGothic");
}

TEST_F(FontConfigurationTest, MissingJapaneseFontIsReportedOnceAndTextStillDraws) {
    useConfiguration("<dir>/usr/share/fonts/truetype/dejavu</dir>\n");
    FontLibrary library(logger());
    TextRenderer renderer(library);
    ASSERT_TRUE(renderer.setFont({"ＭＳ ゴシック", 16, 0, 400}));
    // A second size of the same face adds no second log line.
    ASSERT_TRUE(renderer.setFont({"ＭＳ ゴシック", 20, 0, 400}));
    Surface surface(200, 40);
    renderer.drawText(surface, {0, 0, 200, 40}, "Loading", 0xFFFFFF);
    EXPECT_GT(inkOf(surface).pixels, 30);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("no Japanese font"), std::string::npos) << log_[0];
    EXPECT_NE(log_[0].find("DejaVu"), std::string::npos) << log_[0];
}

TEST_F(FontConfigurationTest, NoFontsAtAllMeansNoFont) {
    useConfiguration("");
    FontLibrary library(logger());
    TextRenderer renderer(library);
    EXPECT_FALSE(renderer.setFont({"ＭＳ ゴシック", 16, 0, 400}));
    Surface surface(20, 20);
    renderer.drawText(surface, {0, 0, 20, 20}, "x", 0xFFFFFF);
    EXPECT_EQ(inkOf(surface).pixels, 0);
}

}  // namespace
}  // namespace platform::test
