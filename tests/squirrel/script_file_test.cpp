// Running script files as the script host does, loaded first and run after: the source encodings,
// compiled files, the errors a host shows, named by the path the script was loaded under, and the
// machine's file opener, which every file the io library and the loader open goes through with the
// path as the script wrote it (a game's scripts name files the Windows way, script\common.nut;
// a host's opener maps those names onto its own folders).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "squirrel/libs/aux_library.h"
#include "squirrel/libs/standard_libraries.h"
#include "squirrel/squirrel.h"
#include "tests/support/game_folder.h"

namespace {

class ScriptFileTest : public ::testing::Test {
protected:
    ScriptFileTest() {
        vm.setPrintFunction([this](std::string_view text) { printed += text; });
        squirrel::libs::registerGameLibraries(vm);
        squirrel::libs::setErrorHandlers(vm);
    }
    testing_support::GameFolder folder;
    // Loads the file at `path` and runs it, as `sq` does.
    bool runFile(std::string_view path) {
        squirrel::LoadedScript script = vm.loadScriptFile(path);
        return script && vm.run(script);
    }
    squirrel::VirtualMachine vm;
    std::string printed;
};

struct EncodingCase {
    const char* name;
    std::string bytes;
};

class SourceEncodingTest : public ScriptFileTest, public ::testing::WithParamInterface<EncodingCase> {};

// Each file prints "é!" (U+00E9); the result is the UTF-8 bytes C3 A9.
TEST_P(SourceEncodingTest, PrintsTheTextAsUtf8) {
    folder.write("scene.nut", GetParam().bytes);
    ASSERT_TRUE(runFile("scene.nut")) << vm.lastError();
    EXPECT_EQ(printed, "\xC3\xA9!");
}

std::string ucs2(std::string_view ascii, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        std::string unit = c == '@' ? std::string("\x00\xE9", 2) : std::string{'\0', c};
        if (!bigEndian) std::swap(unit[0], unit[1]);
        out += unit;
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Encodings, SourceEncodingTest,
                         ::testing::Values(EncodingCase{"plain", "print(\"\xC3\xA9!\");"},
                                           EncodingCase{"utf8_mark", "\xEF\xBB\xBFprint(\"\xC3\xA9!\");"},
                                           EncodingCase{"ucs2_little_endian", ucs2("print(\"@!\");", false)},
                                           EncodingCase{"ucs2_big_endian", ucs2("print(\"@!\");", true)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptFileTest, CompiledFilesRunAndDamagedOnesAreRefused) {
    ASSERT_TRUE(vm.runBuffer("writeclosuretofile(\"scene.cnut\", function() { print(\"compiled \" + ::ext); });",
                             "console_buffer"));
    ASSERT_TRUE(vm.runBuffer("::ext <- \".nut\";", "console_buffer"));
    ASSERT_TRUE(runFile("scene.cnut")) << vm.lastError();
    EXPECT_EQ(printed, "compiled .nut");

    std::ifstream in(folder.path() / "scene.cnut", std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    folder.write("scene.cnut", bytes.substr(0, bytes.size() - 1));
    EXPECT_FALSE(runFile("scene.cnut"));
    EXPECT_EQ(vm.lastError(), "invalid bytecode file");
}

TEST_F(ScriptFileTest, FailuresGiveTheTextsAHostShows) {
    EXPECT_FALSE(runFile("script/init.nut"));
    EXPECT_EQ(vm.lastError(), "cannot open the file");

    // A folder opens like a file but cannot be read.
    folder.write("script/init.nut", "");
    EXPECT_FALSE(runFile("script"));
    EXPECT_EQ(vm.lastError(), "cannot open the file");
    ASSERT_TRUE(vm.runBuffer("try { loadfile(\"script\"); } catch (e) { print(e); }", "console_buffer"));
    EXPECT_EQ(printed, "cannot open the file");
    printed.clear();

    folder.write("bad.nut", "local a = ;");
    EXPECT_FALSE(runFile("bad.nut"));
    EXPECT_EQ(vm.lastError(), "expression expected");
    EXPECT_EQ(printed, "bad.nut line = (1) column = (11) : error expression expected\n");

    folder.write("throws.nut", "throw 5;");
    EXPECT_FALSE(runFile("throws.nut"));
    EXPECT_EQ(vm.lastError(), "unknown error");
}

// The host reads a scene's bytes itself and loads them under the path it was given: reports and call
// stacks name that path.
TEST_F(ScriptFileTest, ErrorsNameThePathAScriptWasLoadedUnder) {
    EXPECT_FALSE(vm.loadScript("local a = ;", "script\\bad.nut"));
    EXPECT_EQ(printed, "script\\bad.nut line = (1) column = (11) : error expression expected\n");
    printed.clear();

    squirrel::LoadedScript script = vm.loadScript("local x = null;\nx.y;", "script\\scene.nut");
    ASSERT_TRUE(script) << vm.lastError();
    EXPECT_FALSE(vm.run(script));
    EXPECT_EQ(vm.lastError(), "the index 'y' does not exist");
    EXPECT_EQ(printed,
              "\nAN ERROR HAS OCCURED [the index 'y' does not exist]\n\nCALLSTACK\n"
              "*FUNCTION [main()] script\\scene.nut line [2]\n\nLOCALS\n[x] NULL\n[this] TABLE\n");
}

// A script a scene loads with dofile() that throws something other than a string: the report shows
// it as the reference does, the host gets kUnknownError.
TEST_F(ScriptFileTest, ANonStringErrorFromALoadedFileIsTheUnknownError) {
    folder.write("throws_table.nut", "throw { code = 3 };");
    squirrel::LoadedScript scene = vm.loadScript("dofile(\"throws_table.nut\");", "scene.nut");
    ASSERT_TRUE(scene) << vm.lastError();
    EXPECT_FALSE(vm.run(scene));
    EXPECT_EQ(vm.lastError(), squirrel::kUnknownError);
    EXPECT_EQ(printed.substr(0, printed.find("\nCALLSTACK")), "\nAN ERROR HAS OCCURED [unknown]\n");
}

// Maps backslashes to slashes under a folder of its own, as a host's game-file resolver does, and
// notes every path and mode it was asked for.
struct GameFolderOpener {
    std::filesystem::path root;
    std::vector<std::string>* opened;
    std::FILE* operator()(std::string_view path, const char* mode) const {
        opened->push_back(std::string(path) + " " + mode);
        std::string relative(path);
        std::replace(relative.begin(), relative.end(), '\\', '/');
        return std::fopen((root / relative).c_str(), mode);
    }
};

TEST_F(ScriptFileTest, EveryFileTheLibrariesOpenGoesThroughTheOpener) {
    const std::filesystem::path game = folder.path() / "game";
    folder.write("game/script/common.nut", "::common <- \"common\";");
    folder.write("game/script/data.bin", "AB");
    folder.write("game/script/scene.nut", "dofile(\"script\\\\common.nut\"); print(::common + \";\");");
    std::vector<std::string> opened;
    vm.setFileOpener(GameFolderOpener{game, &opened});

    squirrel::LoadedScript scene = vm.loadScriptFile("script\\scene.nut");
    ASSERT_TRUE(scene) << vm.lastError();
    ASSERT_TRUE(vm.run(scene)) << vm.lastError();
    ASSERT_TRUE(vm.runBuffer(R"(
        print(loadfile("script\\common.nut") != null);
        local f = file("script\\data.bin", "rb");
        print(";" + f.readn('c') + "," + f.readn('c') + ";");
        writeclosuretofile("script\\saved.cnut", function() { print("saved"); });
        loadfile("script\\saved.cnut")();
    )",
                             "console.nut"))
        << vm.lastError();
    EXPECT_EQ(printed, "common;true;65,66;saved");
    EXPECT_EQ(opened,
              (std::vector<std::string>{"script\\scene.nut rb", "script\\common.nut rb", "script\\common.nut rb",
                                        "script\\data.bin rb", "script\\saved.cnut wb", "script\\saved.cnut rb"}));
    EXPECT_TRUE(std::filesystem::exists(game / "script/saved.cnut"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "script\\saved.cnut"));
}

TEST_F(ScriptFileTest, AFileTheOpenerCannotOpenFailsAsAMissingFile) {
    folder.write("script\\common.nut", "print(\"opened without the opener\");");  // what std::fopen would find
    vm.setFileOpener([](std::string_view, const char*) { return nullptr; });
    EXPECT_FALSE(vm.loadScriptFile("script\\common.nut"));
    EXPECT_EQ(vm.lastError(), "cannot open the file");
    const struct {
        const char* call;
        const char* error;
    } cases[] = {
        {"dofile(\"script\\\\common.nut\")", "cannot open the file"},
        {"loadfile(\"script\\\\common.nut\")", "cannot open the file"},
        {"file(\"script\\\\common.nut\", \"rb\")", "cannot open file"},
        {"writeclosuretofile(\"script\\\\out.cnut\", function() {})", "cannot open the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        printed.clear();
        ASSERT_TRUE(vm.runBuffer(std::string("try { ") + c.call + "; } catch (e) { print(e); }", "console.nut"))
            << vm.lastError();
        EXPECT_EQ(printed, c.error);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "script\\out.cnut"));
}

TEST_F(ScriptFileTest, WithoutAnOpenerThePathIsOpenedAsGiven) {
    folder.write("plain.nut", "print(\"plain\");");
    vm.setFileOpener([](std::string_view, const char*) { return nullptr; });
    vm.setFileOpener(nullptr);
    squirrel::LoadedScript script = vm.loadScriptFile("plain.nut");
    ASSERT_TRUE(script) << vm.lastError();
    ASSERT_TRUE(vm.run(script));
    EXPECT_EQ(printed, "plain");
}

}  // namespace
