/*
 * Checks how SDL key events turn into virtual keys. virtualKeysOf maps a scancode and keycode pair
 * to a list of keys, and SdlKeyboard applies events to a KeyState that a KeyReader queries. The
 * events are built bare by keyEvent, so no SDL window or event queue is involved.
 */
#include "platform/sdl/sdl_keyboard.h"

#include <gtest/gtest.h>

namespace {

using platform::VirtualKeys;

// A letter keycode wins even on a digit-row scancode, as in the 0 case. The AZERTY digit row's
// punctuation keycode falls back to the scancode's digit instead. Right Shift yields both the
// shared Shift key 0x10 and its own key.
TEST(SdlKeyboard, LettersAndDigitsGoByTheLayoutTheRestByPlace) {
    const struct {
        const char* name;
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        VirtualKeys keys;
    } cases[] = {
        {"Z on QWERTY", SDL_SCANCODE_Z, SDLK_z, {'Z'}},
        {"the key left of S on AZERTY types Q", SDL_SCANCODE_A, SDLK_q, {'Q'}},
        {"Z on QWERTZ sits where QWERTY has Y", SDL_SCANCODE_Y, SDLK_z, {'Z'}},
        {"the digit row", SDL_SCANCODE_7, SDLK_7, {'7'}},
        {"the digit row of AZERTY", SDL_SCANCODE_7, SDLK_AMPERSAND, {'7'}},
        {"the digit row's 0", SDL_SCANCODE_0, SDLK_a, {'A'}},
        {"arrows by place", SDL_SCANCODE_RIGHT, SDLK_RIGHT, {0x27}},
        {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, {0x1B}},
        {"F1", SDL_SCANCODE_F1, SDLK_F1, {0x70}},
        {"F12", SDL_SCANCODE_F12, SDLK_F12, {0x7B}},
        {"F13", SDL_SCANCODE_F13, SDLK_F13, {0x7C}},
        {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, {0x0D}},
        {"Delete, the key a full stop stands for", SDL_SCANCODE_DELETE, SDLK_DELETE, {0x2E}},
        {"right Shift", SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, {0x10, 0xA1}},
        {"a key without a virtual key", SDL_SCANCODE_MUTE, SDLK_MUTE, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::virtualKeysOf(c.scancode, c.keycode), c.keys);
    }
}

// Builds a bare key event with only the type, repeat flag, scancode and keycode set; every other
// field stays zero.
SDL_KeyboardEvent keyEvent(Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode, Uint8 repeat = 0) {
    SDL_KeyboardEvent event{};
    event.type = type;
    event.repeat = repeat;
    event.keysym.scancode = scancode;
    event.keysym.sym = keycode;
    return event;
}

TEST(SdlKeyboard, AKeyIsReleasedAsItWasPressedWhateverTheLayoutSaysMeanwhile) {
    platform::KeyState keys;
    platform::SdlKeyboard keyboard(keys);
    platform::KeyReader reader(keys);
    keyboard.handle(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a));
    keyboard.handle(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, 1));  // the system's repeat
    EXPECT_TRUE(reader.keyDown('A'));
    // The release carries another keycode, yet 'A' goes up and no 'Q' appears. So the release
    // follows the key that was pressed on that scancode.
    keyboard.handle(keyEvent(SDL_KEYUP, SDL_SCANCODE_A, SDLK_q));  // the layout changed while held
    EXPECT_FALSE(reader.keyDown('A'));
    EXPECT_FALSE(reader.keyDown('Q'));
}

TEST(SdlKeyboard, BothShiftKeysKeepShiftDownUntilBothAreUp) {
    platform::KeyState keys;
    platform::SdlKeyboard keyboard(keys);
    platform::KeyReader reader(keys);
    keyboard.handle(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT));
    keyboard.handle(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT));
    keyboard.handle(keyEvent(SDL_KEYUP, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT));
    EXPECT_TRUE(reader.keyDown(0x10));
    // Left Shift is already up, but its press was never read, so it is reported once and then
    // reads as up.
    EXPECT_TRUE(reader.keyDown(0xA0)) << "its press, seen once";
    EXPECT_FALSE(reader.keyDown(0xA0));
    EXPECT_TRUE(reader.keyDown(0xA1));
    keyboard.handle(keyEvent(SDL_KEYUP, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT));
    EXPECT_FALSE(reader.keyDown(0x10));
}

}  // namespace
