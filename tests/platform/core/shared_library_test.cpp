/*
 * Tests SharedLibrary: loading a plug-in from the game folder by a name whose letter case differs
 * from the file's, looking up exports, unloading, and refusing files that are absent or not
 * libraries. The plug-in is the pad plug-in built beside the test, whose GetInput returns 1 and
 * sets byte 8 of the block.
 */
#include "platform/shared_library.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "tests/support/game_folder.h"

namespace {

// The plug-in built beside this test; its path comes from the build.
const char* pluginPath() {
    return PAD_PLUGIN_PATH;
}

TEST(SharedLibrary, LoadsAPluginFromTheGameFolderWhateverItsLetterCase) {
    testing_support::GameFolder folder;
    // Copied as "Input.so" but loaded as "input.so", so the load must match the name regardless of
    // letter case.
    std::filesystem::copy_file(pluginPath(), folder.path() / "Input.so");
    platform::SharedLibrary library;
    ASSERT_TRUE(library.load("input.so"));
    using GetInput = uint8_t (*)(uint8_t*);
    auto getInput = reinterpret_cast<GetInput>(library.symbol("GetInput"));
    ASSERT_NE(getInput, nullptr);
    uint8_t state[16];
    EXPECT_EQ(getInput(state), 1);
    EXPECT_EQ(state[8], 1);
    // An unknown export gives null without affecting the loaded library.
    EXPECT_EQ(library.symbol("NoSuchExport"), nullptr);
    library.unload();
    // After unload no symbol is found, even one that was found before.
    EXPECT_EQ(library.symbol("GetInput"), nullptr);
}

TEST(SharedLibrary, MissingOrBrokenPluginsAreNotLoaded) {
    testing_support::GameFolder folder;
    platform::SharedLibrary library;
    EXPECT_FALSE(library.load("input.so")) << "a bare name must not reach the system's library folders";
    folder.write("input.so", "not a library");
    // The file now exists but cannot be loaded as a library.
    EXPECT_FALSE(library.load("input.so"));
    EXPECT_FALSE(library.loaded());
}

}  // namespace
