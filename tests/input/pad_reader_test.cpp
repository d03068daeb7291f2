/*
 * Tests how a pad block of two axes and eight buttons is filled. The built-in reader reads the
 * first pad the backend reports, and zeroes the block when none is attached. choosePadReader takes
 * a plug-in's GetInput first, falls back to the built-in reader, or gives no reader when no pad is
 * asked for.
 */
#include "input/pad_reader.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/headless_backend.h"
#include "platform/shared_library.h"

namespace {

struct PadReaderTest : testing::Test {
    std::ostringstream boxes;
    platform::HeadlessBackend backend{std::make_unique<platform::VirtualClock>(), {}, boxes};
};

TEST_F(PadReaderTest, TheBuiltInReaderTakesThePadsFirstPad) {
    platform::ScriptedPad& pad = static_cast<platform::ScriptedPad&>(*backend.openPads());
    pad.setAxes(-1, 1);
    pad.press(7);
    pad.press(9);  // beyond the block's eight buttons
    engine::PAD_STATE state{};
    ASSERT_TRUE(input::readFirstPad(pad, state));
    EXPECT_LT(state.x, 0);
    EXPECT_GT(state.y, 0);
    EXPECT_EQ(state.buttons[7], 1);
    // Of the eight slots only button 7 is set, so button 9 was dropped rather than stored.
    EXPECT_EQ(std::count(std::begin(state.buttons), std::end(state.buttons), 0), 7);
}

// A machine whose pads have all been pulled out.
class NoPads final : public platform::PadAccess {
public:
    size_t poll(std::span<platform::PadReading>) override { return 0; }
};

TEST_F(PadReaderTest, WithNoPadAttachedTheBlockIsZeroedAndCountsAsRead) {
    NoPads none;
    // Starting from a nonzero block shows every field is overwritten, not left as it was.
    engine::PAD_STATE state{-5, 5, {1, 1, 1, 1, 1, 1, 1, 1}};
    ASSERT_TRUE(input::readFirstPad(none, state));
    EXPECT_EQ(state.x, 0);
    EXPECT_EQ(state.y, 0);
    EXPECT_EQ(std::count(std::begin(state.buttons), std::end(state.buttons), 0), 8);
}

TEST_F(PadReaderTest, ThePluginWinsAndTheBuiltInReaderOnlyServesWhenTheSettingsAskForAPad) {
    platform::SharedLibrary plugin;
    ASSERT_TRUE(plugin.load(PAD_PLUGIN_PATH));
    const auto getInput = reinterpret_cast<engine::PadReader>(plugin.symbol("GetInput"));
    ASSERT_NE(getInput, nullptr);
    // Button 3 held on the scripted pad tells the readers' blocks apart: the plug-in's leaves it
    // clear.
    static_cast<platform::ScriptedPad*>(backend.openPads())->press(3);

    engine::PAD_STATE state{};
    const input::ReadPad pluginReader = input::choosePadReader(backend, getInput, true);
    ASSERT_TRUE(pluginReader);
    ASSERT_TRUE(pluginReader(state));
    EXPECT_EQ(state.x, -1) << "the plug-in's block";
    EXPECT_EQ(state.buttons[0], 1);
    EXPECT_EQ(state.buttons[3], 0);

    const input::ReadPad builtIn = input::choosePadReader(backend, nullptr, true);
    ASSERT_TRUE(builtIn);
    ASSERT_TRUE(builtIn(state));
    EXPECT_EQ(state.x, 0) << "the scripted pad's block";
    EXPECT_EQ(state.buttons[3], 1);

    EXPECT_FALSE(input::choosePadReader(backend, nullptr, false)) << "no pad asked for";
}

}  // namespace
