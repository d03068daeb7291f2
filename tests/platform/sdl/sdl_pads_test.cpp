/*
 * Drives SdlPads with VirtualPad devices and checks each PadReading. Stick axes are scaled so that
 * a full push reads 1000, a small push falls in a dead zone, the d-pad overrides the stick, and
 * buttons follow a fixed table order. Readings come in device order, up to kMaxPads.
 * input::readFirstPad is checked on the same pads to see the first reading reach
 * engine::PAD_STATE.
 */
#include "platform/sdl/sdl_pads.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "input/pad_reader.h"
#include "tests/support/virtual_pad.h"

namespace {

using testing_support::VirtualPad;

struct SdlPadsTest : testing::Test {
    void SetUp() override {
        std::string error;
        pads = platform::SdlPads::open(error);
        ASSERT_TRUE(pads) << error;
    }
    // Gives poll room for `room` readings, then trims the vector to the count poll returns, so
    // fewer pads give a shorter vector.
    std::vector<platform::PadReading> poll(size_t room = platform::kMaxPads) {
        std::vector<platform::PadReading> readings(room);
        readings.resize(pads->poll(readings));
        return readings;
    }
    std::unique_ptr<platform::SdlPads> pads;
};

TEST_F(SdlPadsTest, AControllerIsReadByTheButtonTable) {
    VirtualPad pad;
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -20000);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 3000);  // inside the dead zone
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    pad.button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    pad.button(SDL_CONTROLLER_BUTTON_RIGHTSTICK, true);
    const auto readings = poll();
    ASSERT_EQ(readings.size(), 1u);
    // Integer scaling truncates toward zero: -20000 * 1000 / 32767 is -610.
    EXPECT_EQ(readings[0].x, -20000 * 1000 / 32767);
    EXPECT_EQ(readings[0].y, 0);
    // The table puts A at index 0, the right shoulder at 5 and the right stick click at 9.
    const std::array<uint8_t, platform::kPadButtonCount> buttons{1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0};
    EXPECT_EQ(readings[0].buttons, buttons);

    engine::PAD_STATE state{};
    ASSERT_TRUE(input::readFirstPad(*pads, state));
    EXPECT_LT(state.x, 0);
    EXPECT_EQ(state.y, 0);
    EXPECT_EQ(state.buttons[0], 1);
    EXPECT_EQ(state.buttons[5], 1);
}

TEST_F(SdlPadsTest, TheDPadWinsOverTheStick) {
    VirtualPad pad;
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    const auto readings = poll();
    ASSERT_EQ(readings.size(), 1u);
    // The stick is pushed fully left, yet the held right and up directions give x 1000 and y
    // -1000, up being negative.
    EXPECT_EQ(readings[0].x, 1000);
    EXPECT_EQ(readings[0].y, -1000);
}

TEST_F(SdlPadsTest, AJoystickWithoutAMappingIsReadByItsOwnAxesHatAndButtons) {
    VirtualPad pad(SDL_JOYSTICK_TYPE_UNKNOWN, 1, 3, 1);  // few axes and buttons
    pad.axis(0, 32767);
    pad.hat(0, SDL_HAT_DOWN);
    pad.button(2, true);
    const auto readings = poll();
    ASSERT_EQ(readings.size(), 1u);
    // With no second axis, y comes from the hat held down, and raw button 2 lands at index 2.
    EXPECT_EQ(readings[0].x, 1000);
    EXPECT_EQ(readings[0].y, 1000);
    const std::array<uint8_t, platform::kPadButtonCount> buttons{0, 0, 1};
    EXPECT_EQ(readings[0].buttons, buttons);
}

TEST_F(SdlPadsTest, PadsPluggedInAndPulledOutArePickedUp) {
    EXPECT_TRUE(poll().empty());
    auto first = std::make_unique<VirtualPad>();
    auto second = std::make_unique<VirtualPad>();
    second->button(SDL_CONTROLLER_BUTTON_B, true);
    auto readings = poll();
    ASSERT_EQ(readings.size(), 2u);
    EXPECT_EQ(readings[1].buttons[1], 1) << "in device order";

    first->button(SDL_CONTROLLER_BUTTON_X, true);
    first->pull();  // mid-game, a button held
    readings = poll();
    ASSERT_EQ(readings.size(), 1u);
    // The pulled pad's held X is gone with it; the button at index 1 is the second pad's B.
    EXPECT_EQ(readings[0].buttons[1], 1) << "the second pad is now the first";

    second.reset();
    // Every field starts at 1, so the zeros prove that readFirstPad still succeeds and clears the
    // state when no pad is left.
    engine::PAD_STATE state{1, 1, {1, 1, 1, 1, 1, 1, 1, 1}};
    ASSERT_TRUE(input::readFirstPad(*pads, state));
    EXPECT_EQ(state.buttons[2], 0) << "no pad: nothing held";
    EXPECT_EQ(state.x, 0);
}

TEST_F(SdlPadsTest, ASeventeenthPadIsLeftOut) {
    std::vector<std::unique_ptr<VirtualPad>> attached;
    for (int i = 0; i < 17; ++i) attached.push_back(std::make_unique<VirtualPad>());
    attached[16]->button(SDL_CONTROLLER_BUTTON_A, true);
    // poll never returns more readings than its room, whether that room is kMaxPads or one.
    EXPECT_EQ(poll().size(), platform::kMaxPads);
    EXPECT_EQ(poll(1).size(), 1u);
}

}  // namespace
