/*
 * Tests parseScriptedInput, which turns lines of "time event arguments" into events sorted by
 * time, dropping blank lines and lines starting with '#'. On a bad line it returns an empty result
 * and puts a message naming the line into the error string. The tables pin the exact error
 * wording, the key names mapped to virtual key codes and the pad events with their ranges.
 */
#include "platform/scripted_input.h"

#include <gtest/gtest.h>

namespace {

using platform::ScriptedEventKind;

TEST(ScriptedInput, ParsesEventsInTimeOrder) {
    std::string error;
    // Six lines give four events: the comment and the blank line are dropped, and close at 2000 ms
    // comes last although it is written first.
    const auto input = platform::parseScriptedInput(
        "# a comment\n"
        "2000 close\n"
        "\n"
        "250 mouse-move 100 -3\n"
        "260 mouse-leave\n"
        "300 right-up 1 2\n",
        error);
    ASSERT_TRUE(input) << error;
    ASSERT_EQ(input->events.size(), 4u);
    EXPECT_EQ(input->events[0].kind, ScriptedEventKind::MouseMove);
    EXPECT_EQ(input->events[0].timeMs, 250u);
    // Coordinates keep their sign, so -3 is stored as given.
    EXPECT_EQ(input->events[0].y, -3);
    EXPECT_EQ(input->events[1].kind, ScriptedEventKind::MouseLeave);
    EXPECT_EQ(input->events[2].kind, ScriptedEventKind::RightUp);
    EXPECT_EQ(input->events[3].kind, ScriptedEventKind::Close);
}

// Each message is compared as a whole string, so any change to the parser's wording must be made
// in this table too.
TEST(ScriptedInput, RejectsMalformedLinesWithTheLineNumber) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"close\n", "line 1: expected a time in milliseconds, found 'close'"},
        {"# ok\n-5 close\n", "line 2: expected a time in milliseconds, found '-5'"},
        {"10x close\n", "line 1: expected a time in milliseconds, found '10x'"},
        {"10\n", "line 1: missing event after the time"},
        {"10 jump\n", "line 1: unknown event 'jump'"},
        {"10 left-down 5\n", "line 1: left-down needs X and Y"},
        {"10 close now\n", "line 1: unexpected 'now'"},
        {"10 key-down\n", "line 1: key-down needs a key name"},
        {"10 key-up shift\n", "line 1: unknown key 'shift'"},
        {"10 key-down f13\n", "line 1: unknown key 'f13'"},
        {"10 key-down vk:0x100\n", "line 1: unknown key 'vk:0x100'"},
        {"10 pad-down 12\n", "line 1: pad-down needs a button number from 0 to 11"},
        {"10 pad-up x\n", "line 1: pad-up needs a button number from 0 to 11"},
        {"10 pad-axes 2 0\n", "line 1: pad-axes needs X and Y, each -1, 0 or 1"},
        {"10 pad-axes 0\n", "line 1: pad-axes needs X and Y, each -1, 0 or 1"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(platform::parseScriptedInput(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(ScriptedInput, NamesKeysByTheirVirtualKeyCodes) {
    const struct {
        const char* name;
        int32_t code;
    } cases[] = {
        {"a", 'A'},          {"Z", 'Z'},      {"7", '7'},      {"up", 0x26},      {"down", 0x28},
        {"left", 0x25},      {"right", 0x27}, {"space", 0x20}, {"enter", 0x0D},   {"escape", 0x1B},
        {"backspace", 0x08}, {"f1", 0x70},    {"f12", 0x7B},   {"vk:0x2E", 0x2E}, {"vk:0xa", 0x0A},
    };
    // Each name goes into a one-event script; letters map to their upper-case codes whatever case
    // is written, and "vk:" takes a hex code in either case, so "vk:0xa" gives 0x0A.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto input = platform::parseScriptedInput("5 key-down " + std::string(c.name) + "\n", error);
        ASSERT_TRUE(input) << error;
        ASSERT_EQ(input->events.size(), 1u);
        EXPECT_EQ(input->events[0].kind, ScriptedEventKind::KeyDown);
        EXPECT_EQ(input->events[0].code, c.code);
    }
}

TEST(ScriptedInput, ParsesPadEvents) {
    std::string error;
    // Both ends of the button range, 11 and 0, and both signs of the axes are accepted.
    const auto input = platform::parseScriptedInput("1 pad-down 11\n2 pad-up 0\n3 pad-axes -1 1\n", error);
    ASSERT_TRUE(input) << error;
    ASSERT_EQ(input->events.size(), 3u);
    EXPECT_EQ(input->events[0].kind, ScriptedEventKind::PadDown);
    EXPECT_EQ(input->events[0].code, 11);
    EXPECT_EQ(input->events[1].kind, ScriptedEventKind::PadUp);
    EXPECT_EQ(input->events[2].kind, ScriptedEventKind::PadAxes);
    EXPECT_EQ(input->events[2].x, -1);
    EXPECT_EQ(input->events[2].y, 1);
}

}  // namespace
