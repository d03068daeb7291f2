// The data store: entries and their byte order, the save file's exact text, escapes that give back
// every byte when a script runs the load text, loads that fail without losing entries, saves that
// fail (or are cut off) without losing the old file, and save files named as games name them.

#include "script/data_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

#include "squirrel/squirrel.h"
#include "tests/script/set_data_native.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/game_folder.h"
#include "tests/support/test_cases.h"

namespace {

using namespace std::literals;
using script::DataStore;
using testing_support::quoted;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file below the working directory with its bytes: equal before and after a failed save when
// the save changed no file and left no temporary file behind.
std::map<std::string, std::string> filesHere() {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
        if (entry.is_regular_file()) files[entry.path().generic_string()] = readFile(entry.path());
    }
    return files;
}

// Runs a load text as a game's script does, its setData calls going to `store`.
void runLoadText(const std::string& text, DataStore& store) {
    squirrel::VirtualMachine vm;
    testing_support::bindSetData(vm, store);
    EXPECT_TRUE(vm.runBuffer(text, "save.nut")) << vm.lastError() << " running " << quoted(text);
}

// Saves, loads and runs the load text: the entries the script then holds.
DataStore::Entries roundTrip(const DataStore& original) {
    DataStore store;
    EXPECT_TRUE(original.saveData("round.dat"));
    EXPECT_TRUE(store.loadData("round.dat"));
    runLoadText(store.loadText(), store);
    return store.entries();
}

class DataStoreTest : public testing::Test {
protected:
    testing_support::GameFolder folder;
    DataStore store;
};

TEST_F(DataStoreTest, SavesOneSetDataCallPerEntryInKeyOrder) {
    store.setData("b", "2");
    store.setData("a", "1");
    ASSERT_TRUE(store.saveData("save.dat"));
    EXPECT_EQ(readFile("save.dat"), R"(setData("a","1");setData("b","2");)");
}

TEST_F(DataStoreTest, OrdersKeysByPlainBytes) {
    for (const char* key : {"b", "\x95\x5c", "ab", "a", "B"}) store.setData(key, "");
    std::string order;
    for (const auto& [key, value] : store.entries()) order += key + " ";
    EXPECT_EQ(order, "B a ab b \x95\x5c ");  // capitals first, a prefix before the longer key, bytes above 0x7F last
}

TEST_F(DataStoreTest, EmptyStoreSavesAnEmptyFile) {
    folder.write("save.dat", "setData(\"old\",\"1\");");
    ASSERT_TRUE(store.saveData("save.dat"));
    EXPECT_EQ(readFile("save.dat"), "");
    EXPECT_EQ(filesHere().size(), 1u);
}

TEST_F(DataStoreTest, SetDataReplacesAndGetDataCreatesMissingKeys) {
    store.setData("a", "1");
    store.setData("a", "2");
    EXPECT_EQ(store.getData("a"), "2");
    EXPECT_EQ(store.getData("never set"), "");
    ASSERT_TRUE(store.saveData("save.dat"));
    EXPECT_EQ(readFile("save.dat"), R"(setData("a","2");setData("never set","");)");
}

TEST_F(DataStoreTest, KeysAndValuesEndAtTheirFirstZeroByte) {
    store.setData("key\0tail"sv, "value\0tail"sv);
    EXPECT_EQ(store.entries(), (DataStore::Entries{{"key", "value"}}));
    EXPECT_EQ(store.getData("key\0other"sv), "value");
}

TEST_F(DataStoreTest, ClearDataRemovesEntriesAndLoadText) {
    folder.write("save.dat", "text");
    ASSERT_TRUE(store.loadData("save.dat"));
    store.setData("a", "1");
    store.clearData();
    EXPECT_TRUE(store.entries().empty());
    EXPECT_EQ(store.loadText(), "");
}

TEST_F(DataStoreTest, SavedEntriesComeBackWhenTheLoadTextRuns) {
    const DataStore::Entries saved = {
        {"score", "12345"}, {"empty", ""}, {"\x96\xbc\x91\x4f", "\x83\x5c\x83\x74\x83\x67"}};
    for (const auto& [key, value] : saved) store.setData(key, value);
    ASSERT_TRUE(store.saveData("save.dat"));
    ASSERT_TRUE(store.loadData("save.dat"));
    EXPECT_TRUE(store.entries().empty());
    EXPECT_EQ(store.loadText(), readFile("save.dat"));
    runLoadText(store.loadText(), store);
    EXPECT_EQ(store.entries(), saved);
}

// Bytes a script string cannot hold as they are, and bytes that must stay as they are.
struct EscapeCase {
    const char* name;
    const char* bytes;
    const char* saved;  // as they stand between the quotes of the save file
};

void PrintTo(const EscapeCase& c, std::ostream* out) {
    *out << c.name << ": " << quoted(c.bytes) << " saved as " << quoted(c.saved);
}

class SaveEscapes : public DataStoreTest, public testing::WithParamInterface<EscapeCase> {};

TEST_P(SaveEscapes, KeepEveryByteOfKeysAndValues) {
    const EscapeCase& c = GetParam();
    store.setData(c.bytes, c.bytes);
    ASSERT_TRUE(store.saveData("save.dat"));
    EXPECT_EQ(readFile("save.dat"), "setData(\""s + c.saved + "\",\"" + c.saved + "\");");
    EXPECT_EQ(roundTrip(store), store.entries());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveEscapes,
    testing::Values(EscapeCase{"plain_text_as_it_is", "Stage 3, 12:00", "Stage 3, 12:00"},
                    EscapeCase{"double_quote", "say \"hi\"", "say \\\"hi\\\""},
                    EscapeCase{"backslash", "C:\\save", "C:\\\\save"},
                    EscapeCase{"carriage_return_and_line_feed", "a\r\nb\nc\r", "a\\r\\nb\\nc\\r"},
                    EscapeCase{"shift_jis_hyo_ends_in_backslash", "\x95\x5c", "\x95\x5c\x5c"},
                    EscapeCase{"shift_jis_so_and_nou", "\x83\x5c\x94\x5c", "\x83\x5c\x5c\x94\x5c\x5c"},
                    EscapeCase{"lead_byte_before_a_quote", "\x95\"", "\x95\\\""},
                    EscapeCase{"control_byte_01_as_it_is", "\x01", "\x01"},
                    EscapeCase{"byte_FF_as_it_is", "\xff", "\xff"}, EscapeCase{"tab_as_it_is", "a\tb", "a\tb"}),
    testing_support::NameField());

TEST_F(DataStoreTest, EveryByteButZeroComesBack) {
    std::string everyByte;
    for (int byte = 1; byte < 256; ++byte) everyByte += static_cast<char>(byte);
    store.setData(everyByte, std::string(everyByte.rbegin(), everyByte.rend()));
    store.setData("x", everyByte);
    EXPECT_EQ(roundTrip(store), store.entries());
}

// Files loadData reads whole, up to the first zero byte.
const std::string kZeroAfterTheFirstRead = std::string(70000, 'x') + '\0' + "tail";

struct LoadCase {
    const char* name;
    std::string_view fileBytes;
    std::string_view loadText;
};

void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.name << ": " << quoted(c.fileBytes) << " loads as " << quoted(c.loadText);
}

class LoadedFile : public DataStoreTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(LoadedFile, BecomesTheLoadTextAndRemovesEntries) {
    folder.write("save.dat", std::string(GetParam().fileBytes));
    store.setData("a", "1");
    ASSERT_TRUE(store.loadData("save.dat"));
    EXPECT_EQ(store.loadText(), GetParam().loadText);
    EXPECT_TRUE(store.entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadedFile,
                         testing::Values(LoadCase{"save_text", R"(setData("a","1");)", R"(setData("a","1");)"},
                                         LoadCase{"empty_file", "", ""},
                                         LoadCase{"up_to_the_first_zero_byte",
                                                  "setData(\"a\",\"1\");\0setData(\"b\",\"2\");"sv,
                                                  R"(setData("a","1");)"},
                                         LoadCase{"not_script_text", "\xff\xfe\x01\r\n\x95", "\xff\xfe\x01\r\n\x95"},
                                         LoadCase{"zero_after_the_first_read", kZeroAfterTheFirstRead,
                                                  std::string_view(kZeroAfterTheFirstRead).substr(0, 70000)}),
                         testing_support::NameField());

// Game files loadData cannot read, or saveData cannot write.
struct FileNameCase {
    const char* name;
    const char* fileName;
};

void PrintTo(const FileNameCase& c, std::ostream* out) {
    *out << c.name << ": " << quoted(c.fileName);
}

class UnreadableFile : public DataStoreTest, public testing::WithParamInterface<FileNameCase> {};

TEST_P(UnreadableFile, KeepsEntriesAndEmptiesTheLoadText) {
    folder.write("old.dat", "old text");
    folder.write("folder/inside.dat", "");
    ASSERT_TRUE(store.loadData("old.dat"));
    store.setData("a", "1");
    EXPECT_FALSE(store.loadData(GetParam().fileName));
    EXPECT_EQ(store.entries(), (DataStore::Entries{{"a", "1"}}));
    EXPECT_EQ(store.loadText(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableFile,
                         testing::Values(FileNameCase{"missing_file", "missing.dat"},
                                         FileNameCase{"missing_folder", "nowhere\\save.dat"},
                                         FileNameCase{"folder", "folder"},
                                         FileNameCase{"file_as_a_folder", "old.dat\\save.dat"}),
                         testing_support::NameField());

// Every file stays as it was when saveData cannot write.
class UnwritableFile : public DataStoreTest, public testing::WithParamInterface<FileNameCase> {};

TEST_P(UnwritableFile, FailsAndKeepsEveryFile) {
    folder.write("save.dat", R"(setData("old","1");)");
    folder.write("folder/inside.dat", "inside");
    store.setData("new", "2");
    const auto before = filesHere();
    EXPECT_FALSE(store.saveData(GetParam().fileName));
    EXPECT_EQ(filesHere(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnwritableFile,
                         testing::Values(FileNameCase{"missing_folder", "nowhere\\save.dat"},
                                         FileNameCase{"folder", "folder"},
                                         FileNameCase{"file_as_a_folder", "save.dat\\save.dat"},
                                         // procfs lets no one create a file beside it, root included
                                         FileNameCase{"folder_where_no_file_can_be_made", "/proc/version"},
                                         FileNameCase{"empty_name", ""}),
                         testing_support::NameField());

// A save whose writing fails halfway, as on a full disk: the file size limit is smaller than the
// save text.
TEST_F(DataStoreTest, SaveCutOffHalfwayKeepsTheOldFile) {
    folder.write("save.dat", R"(setData("old","1");)");
    store.setData("big", std::string(64 * 1024, 'v'));
    const auto before = filesHere();
    EXPECT_EQ(
        testing_support::underFileSizeLimit(4096, [this] { return store.saveData("save.dat") ? "saved" : "failed"; }),
        "failed");
    EXPECT_EQ(filesHere(), before);
    ASSERT_TRUE(store.saveData("save.dat"));  // without the limit the same save succeeds
    EXPECT_EQ(readFile("save.dat"), store.saveText());
}

// Save file names as games give them, and where the file lands.
struct GamePathCase {
    const char* name;
    const char* existing;  // a file there before the save
    const char* gamePath;
    const char* realPath;
};

void PrintTo(const GamePathCase& c, std::ostream* out) {
    *out << c.name << ": " << quoted(c.gamePath) << " is " << quoted(c.realPath);
}

class SaveFileName : public DataStoreTest, public testing::WithParamInterface<GamePathCase> {};

TEST_P(SaveFileName, GoesThroughTheGameFileResolver) {
    const GamePathCase& c = GetParam();
    folder.write(c.existing, "old");
    store.setData("\x95\x5c\x8e\xa6", "\x83\x5c\x83\x74\x83\x67");  // 表示, ソフト
    ASSERT_TRUE(store.saveData(c.gamePath));
    const std::map<std::string, std::string> expected = {{"./"s + c.realPath, store.saveText()}};
    EXPECT_EQ(filesHere(), expected);
    ASSERT_TRUE(store.loadData(c.gamePath));
    EXPECT_EQ(store.loadText(), expected.begin()->second);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFileName,
    testing::Values(GamePathCase{"backslash_folder", "save/slot1.dat", "save\\slot1.dat", "save/slot1.dat"},
                    GamePathCase{"other_letter_case", "Save/SLOT1.DAT", "save\\slot1.dat", "Save/SLOT1.DAT"},
                    // セーブ in Shift-JIS, a folder with its UTF-8 name on disk
                    GamePathCase{"shift_jis_folder", "\xe3\x82\xbb\xe3\x83\xbc\xe3\x83\x96/slot1.dat",
                                 "\x83\x5a\x81\x5b\x83\x75\\slot1.dat",
                                 "\xe3\x82\xbb\xe3\x83\xbc\xe3\x83\x96/slot1.dat"}),
    testing_support::NameField());

}  // namespace
