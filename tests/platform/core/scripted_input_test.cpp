#include "platform/scripted_input.h"

#include <gtest/gtest.h>

namespace {

using platform::ScriptedEventKind;

TEST(ScriptedInput, ParsesEventsInTimeOrder) {
    std::string error;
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
    EXPECT_EQ(input->events[0].y, -3);
    EXPECT_EQ(input->events[1].kind, ScriptedEventKind::MouseLeave);
    EXPECT_EQ(input->events[2].kind, ScriptedEventKind::RightUp);
    EXPECT_EQ(input->events[3].kind, ScriptedEventKind::Close);
}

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
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(platform::parseScriptedInput(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

}  // namespace
