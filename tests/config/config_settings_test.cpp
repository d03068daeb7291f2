// The dialog's files without a display: what it reads, what OK writes, and a write that fails.

#include "config/config_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/file_size_limit.h"
#include "tests/support/game_folder.h"

namespace {

using config::ConfigSettings;

// Reads the file's bytes unchanged in binary mode; a missing file gives an empty string.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The exact 20 bytes each write is expected to produce for input.dat when no input.dat existed
// before.
const std::string kDefaultInput(
    "Z\x00X\x01"
    "C\x02S\x03q\x04q\x05q\x06q\x07q\x08q\x09",
    20);

struct FilesCase {
    const char* name;
    const char* initBefore;  // null: no file
    size_t initSize;
    std::string initAfter;  // what OK writes with the boxes as the file set them
};

// A version-2 file keeps the flags from the default row and ignores its own. A file cut short
// after the version, or inside it, is taken as version 1 in full screen.
const FilesCase kFilesCases[] = {
    {"no files: the defaults", nullptr, 0, std::string("\x01\x00\x00\x00\x00\x00\x10\x00", 8)},
    {"version 1 read whole", "\x01\x00\x00\x00\x01\x01\x20\x01", 8, std::string("\x01\x00\x00\x00\x01\x01\x20\x01", 8)},
    {"version 2 keeps the default flags", "\x02\x00\x00\x00\x01\x01\x20\x01", 8,
     std::string("\x02\x00\x00\x00\x00\x00\x10\x00", 8)},
    {"version 1 cut short after the version: full screen", "\x01\x00\x00\x00", 4,
     std::string("\x01\x00\x00\x00\x01\x00\x10\x00", 8)},
    {"cut short in the version: version 1, full screen", "\x07\x00", 2,
     std::string("\x01\x00\x00\x00\x01\x00\x10\x00", 8)},
    {"a depth other than 32 becomes 16", "\x01\x00\x00\x00\x00\x00\x18\x00", 8,
     std::string("\x01\x00\x00\x00\x00\x00\x10\x00", 8)},
};

TEST(ConfigFiles, AreReadAndWrittenBackAsTheDialogDoes) {
    for (const FilesCase& c : kFilesCases) {
        SCOPED_TRACE(c.name);
        testing_support::GameFolder folder;
        if (c.initBefore) folder.write("init.dat", std::string(c.initBefore, c.initSize));
        ConfigSettings settings = ConfigSettings::read();
        // What OK takes from the boxes, which show the flags as read.
        settings.display.colourDepth = settings.display.colourDepth == 32 ? 32 : 16;
        settings.display.fullScreen = settings.display.fullScreen != 0;
        settings.display.usePad = settings.display.usePad != 0;
        // write returns no value on success and an error text otherwise.
        EXPECT_EQ(settings.write(), std::nullopt);
        EXPECT_EQ(readFile(folder.path() / "init.dat"), c.initAfter);
        EXPECT_EQ(readFile(folder.path() / "input.dat"), kDefaultInput);
    }
}

// Letters become upper case and other printable ASCII stays as typed. Enter and Backspace are kept
// as 0x0D and 0x08, while Escape, Tab, DEL, non-ASCII characters and 0 capture nothing.
TEST(ConfigFiles, KeyCaptureTakesPrintableAsciiUpperCasedEnterAndBackspace) {
    const struct {
        char32_t typed;
        std::optional<uint8_t> key;
    } cases[] = {
        {U'a', 'A'},           {U'Z', 'Z'},          {U'5', '5'},          {U' ', ' '},           {U'.', '.'},
        {U'\'', '\''},         {U'~', '~'},          {U'\r', 0x0D},        {U'\b', 0x08},         {0x1B, std::nullopt},
        {U'\t', std::nullopt}, {0x7F, std::nullopt}, {U'é', std::nullopt}, {U'あ', std::nullopt}, {0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<uint32_t>(c.typed));
        EXPECT_EQ(config::capturedKey(c.typed), c.key);
    }
}

// Key 0 shows as empty, and a lone byte that starts a two-byte character shows as "?". A pad
// number, negative ones included, is followed by ボタン.
TEST(ConfigFiles, FieldsShowTheKeyAndThePadButton) {
    EXPECT_EQ(config::keyText('Z'), "Z");
    EXPECT_EQ(config::keyText(0), "");
    EXPECT_EQ(config::keyText(0xB1), "ｱ") << "a half-width katakana byte";
    EXPECT_EQ(config::keyText(0x82), "?") << "half a character";
    EXPECT_EQ(config::padText(5), "5ボタン");
    EXPECT_EQ(config::padText(-1), "-1ボタン");
}

// A write that fails halfway, as on a full disk.
TEST(ConfigFiles, AFileThatCannotBeWrittenIsNamedAndKeptAsItWas) {
    testing_support::GameFolder folder;
    const std::string oldInit("\x01\x00\x00\x00\x01\x00\x20\x00", 8);
    folder.write("init.dat", oldInit);
    ConfigSettings settings = ConfigSettings::read();
    settings.display.fullScreen = 0;
    const std::string failure =
        testing_support::underFileSizeLimit(4, [&settings] { return settings.write().value_or(""); });
    EXPECT_NE(failure.find("init.dat"), std::string::npos) << failure;
    EXPECT_NE(failure.find("input.dat"), std::string::npos) << failure;
    EXPECT_NE(failure.find(std::error_code(EFBIG, std::generic_category()).message()), std::string::npos) << failure;
    // A failed write leaves the old init.dat byte for byte and never creates input.dat.
    EXPECT_EQ(readFile(folder.path() / "init.dat"), oldInit);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "input.dat"));
    // A count of one entry, the old init.dat, shows no partly written file was left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "no temporary file left";
}

}  // namespace
