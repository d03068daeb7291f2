// GX_DI on SDL's pads: virtual SDL pads plugged in, pressed and pulled out.

#include "config/gx_di.h"

#include <gtest/gtest.h>

#include "platform/sdl/sdl_pads.h"
#include "tests/support/virtual_pad.h"

namespace {

using testing_support::VirtualPad;

// Opens SDL's pads in the form GX_DI::initialize expects. If opening fails, SDL's error text is
// reported as a test failure and the empty pointer is still returned.
std::unique_ptr<platform::PadAccess> openSdlPads() {
    std::string error;
    auto pads = platform::SdlPads::open(error);
    EXPECT_TRUE(pads) << error;
    return pads;
}

// The first pad holds the right shoulder, read as button 5. The second holds A, read as button 0,
// with the left stick fully down: 32767 reads as y 1000. Record 2 has no pad behind it and stays
// zero.
TEST(GX_DI, ReadsEveryPadInDeviceOrder) {
    config::GX_DI reader;
    ASSERT_TRUE(reader.initialize(openSdlPads));
    EXPECT_FALSE(reader.failed);
    VirtualPad first, second;
    first.button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    second.button(SDL_CONTROLLER_BUTTON_A, true);
    second.axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    reader.poll();
    EXPECT_EQ(reader.records[0].buttons[5], 1);
    EXPECT_EQ(reader.records[0].buttons[0], 0);
    EXPECT_EQ(reader.records[1].buttons[0], 1);
    EXPECT_EQ(reader.records[1].y, 1000);
    EXPECT_EQ(reader.records[2].buttons[0], 0);

    first.pull();  // the second pad moves up; nothing of the first stays held
    reader.poll();
    EXPECT_EQ(reader.records[0].buttons[0], 1);
    EXPECT_EQ(reader.records[0].buttons[5], 0);
    EXPECT_EQ(reader.records[1].buttons[0], 0);
}

// The first poll runs with no pad present; the second must find the pad that was plugged in since,
// and it reads Start as button 7.
TEST(GX_DI, PadsPluggedInLaterArePickedUp) {
    config::GX_DI reader;
    ASSERT_TRUE(reader.initialize(openSdlPads));
    reader.poll();
    VirtualPad pad;
    pad.button(SDL_CONTROLLER_BUTTON_START, true);
    reader.poll();
    EXPECT_EQ(reader.records[0].buttons[7], 1);
}

TEST(GX_DI, WithoutPadsInitializeFailsAndPollReadsNothing) {
    config::GX_DI reader;
    reader.records[0].buttons[0] = 1;
    EXPECT_FALSE(reader.initialize([] { return std::unique_ptr<platform::PadAccess>(); }));
    EXPECT_TRUE(reader.failed);
    EXPECT_EQ(reader.records[0].buttons[0], 0) << "the records are zeroed";
    reader.poll();
    EXPECT_EQ(reader.records[0].buttons[0], 0);
}

// After unacquire, a held B, which would be button 1, is not read into record 0.
TEST(GX_DI, AfterUnacquireNothingIsRead) {
    config::GX_DI reader;
    ASSERT_TRUE(reader.initialize(openSdlPads));
    VirtualPad pad;
    pad.button(SDL_CONTROLLER_BUTTON_B, true);
    reader.unacquire();
    reader.poll();
    EXPECT_EQ(reader.records[0].buttons[1], 0);
}

}  // namespace
