/*
 * Tests the message loop of Window through TestWindow, whose backend calls do nothing and which
 * exposes post so tests can queue messages. Messages go through peekMessage, getMessage and
 * dispatchMessage to the handler given at construction; a Close the handler leaves unhandled
 * becomes Destroy then NcDestroy and one closeNative, and Quit carries its code without reaching
 * the handler.
 */
#include "platform/window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::Message;
using platform::MessageType;

// A window whose backend events are whatever the test queues.
class TestWindow final : public platform::Window {
public:
    using Window::post;
    using Window::Window;
    void setTitle(std::string_view) override {}
    void setMode(bool, int32_t, int32_t, int32_t, int32_t) override {}
    void setVisible(bool) override {}
    bool isMinimised() override { return false; }
    bool isActive() override { return true; }
    // Counts closeNative calls, so tests can check the native window is closed once.
    int nativeCloses = 0;

protected:
    void collectEvents() override {}
    void applyCursor(bool) override {}
    void closeNative() override { ++nativeCloses; }
};

TEST(Window, UnhandledCloseDestroysTheWindowWithDestroyThenNcDestroy) {
    std::vector<MessageType> seen;
    TestWindow window([&](const Message& message) {
        seen.push_back(message.type);
        return false;
    });
    window.post({MessageType::Close});
    ASSERT_TRUE(window.peekMessage());
    // The handler returns false for Close, so the window's own handling destroys it.
    window.dispatchMessage(window.getMessage());
    EXPECT_EQ(seen, (std::vector{MessageType::Close, MessageType::Destroy, MessageType::NcDestroy}));
    EXPECT_TRUE(window.destroyed());
    EXPECT_EQ(window.nativeCloses, 1);
    window.destroy();
    EXPECT_EQ(seen.size(), 3u) << "a destroyed window is not destroyed twice";
}

TEST(Window, HandledCloseKeepsTheWindow) {
    TestWindow window([](const Message&) { return true; });
    // dispatchMessage takes a message directly, without going through the queue.
    window.dispatchMessage({MessageType::Close});
    EXPECT_FALSE(window.destroyed());
}

TEST(Window, QuitMessageCarriesTheExitCodeAndIsNeverDispatched) {
    int calls = 0;
    // The comma expression counts the call and then returns true.
    TestWindow window([&](const Message&) { return ++calls, true; });
    window.postQuitMessage(7);
    ASSERT_TRUE(window.peekMessage());
    const Message quit = window.getMessage();
    EXPECT_EQ(quit.type, MessageType::Quit);
    // postQuitMessage puts the exit code in wParam.
    EXPECT_EQ(quit.wParam, 7u);
    window.dispatchMessage(quit);
    EXPECT_EQ(calls, 0);
}

TEST(Window, CursorCounterWorksLikeADisplayCount) {
    // No handler is needed, since showCursor dispatches nothing here.
    TestWindow window(nullptr);
    // The count starts at 0 and each call moves it by one and returns the new value: 0 → -1 → -2 →
    // -1.
    EXPECT_EQ(window.showCursor(false), -1);
    EXPECT_EQ(window.showCursor(false), -2);
    EXPECT_EQ(window.showCursor(true), -1);
}

TEST(Message, PositionsKeepTheirSign) {
    // Both values are packed into one 32-bit value; lParamX must sign-extend to give back -5.
    const uint32_t lParam = platform::makeLParam(-5, 300);
    EXPECT_EQ(platform::lParamX(lParam), -5);
    EXPECT_EQ(platform::lParamY(lParam), 300);
}

}  // namespace
