#include "platform/sdl/sdl_keyboard.h"

#include "platform/virtual_keys.h"

namespace platform {
namespace {

struct ScancodeKey {
    SDL_Scancode scancode;
    VirtualKeys keys;
};

// Keys by place. The navigation keys matter beyond themselves: the settings dialog stores
// punctuation as the character's code, and those codes are these keys (0x27, an apostrophe, is
// the right arrow; 0x2E, a full stop, is Delete).
constexpr ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_BACKSPACE, {kVkBack}},
    {SDL_SCANCODE_TAB, {kVkTab}},
    {SDL_SCANCODE_RETURN, {kVkReturn}},
    {SDL_SCANCODE_KP_ENTER, {kVkReturn}},
    {SDL_SCANCODE_LSHIFT, {kVkShift, kVkLeftShift}},
    {SDL_SCANCODE_RSHIFT, {kVkShift, kVkRightShift}},
    {SDL_SCANCODE_LCTRL, {kVkControl, kVkLeftControl}},
    {SDL_SCANCODE_RCTRL, {kVkControl, kVkRightControl}},
    {SDL_SCANCODE_LALT, {kVkMenu, kVkLeftMenu}},
    {SDL_SCANCODE_RALT, {kVkMenu, kVkRightMenu}},
    {SDL_SCANCODE_PAUSE, {kVkPause}},
    {SDL_SCANCODE_CAPSLOCK, {kVkCapital}},
    {SDL_SCANCODE_ESCAPE, {kVkEscape}},
    {SDL_SCANCODE_SPACE, {kVkSpace}},
    {SDL_SCANCODE_PAGEUP, {kVkPrior}},
    {SDL_SCANCODE_PAGEDOWN, {kVkNext}},
    {SDL_SCANCODE_END, {kVkEnd}},
    {SDL_SCANCODE_HOME, {kVkHome}},
    {SDL_SCANCODE_LEFT, {kVkLeft}},
    {SDL_SCANCODE_UP, {kVkUp}},
    {SDL_SCANCODE_RIGHT, {kVkRight}},
    {SDL_SCANCODE_DOWN, {kVkDown}},
    {SDL_SCANCODE_SELECT, {kVkSelect}},
    {SDL_SCANCODE_EXECUTE, {kVkExecute}},
    {SDL_SCANCODE_PRINTSCREEN, {kVkSnapshot}},
    {SDL_SCANCODE_INSERT, {kVkInsert}},
    {SDL_SCANCODE_DELETE, {kVkDelete}},
    {SDL_SCANCODE_HELP, {kVkHelp}},
    {SDL_SCANCODE_LGUI, {kVkLeftWindows}},
    {SDL_SCANCODE_RGUI, {kVkRightWindows}},
    {SDL_SCANCODE_APPLICATION, {kVkApps}},
    {SDL_SCANCODE_SLEEP, {kVkSleep}},
    {SDL_SCANCODE_KP_0, {kVkNumpad0}},
    {SDL_SCANCODE_KP_1, {kVkNumpad0 + 1}},
    {SDL_SCANCODE_KP_2, {kVkNumpad0 + 2}},
    {SDL_SCANCODE_KP_3, {kVkNumpad0 + 3}},
    {SDL_SCANCODE_KP_4, {kVkNumpad0 + 4}},
    {SDL_SCANCODE_KP_5, {kVkNumpad0 + 5}},
    {SDL_SCANCODE_KP_6, {kVkNumpad0 + 6}},
    {SDL_SCANCODE_KP_7, {kVkNumpad0 + 7}},
    {SDL_SCANCODE_KP_8, {kVkNumpad0 + 8}},
    {SDL_SCANCODE_KP_9, {kVkNumpad0 + 9}},
    {SDL_SCANCODE_KP_MULTIPLY, {kVkMultiply}},
    {SDL_SCANCODE_KP_PLUS, {kVkAdd}},
    {SDL_SCANCODE_KP_MINUS, {kVkSubtract}},
    {SDL_SCANCODE_KP_PERIOD, {kVkDecimal}},
    {SDL_SCANCODE_KP_DIVIDE, {kVkDivide}},
    {SDL_SCANCODE_NUMLOCKCLEAR, {kVkNumLock}},
    {SDL_SCANCODE_SCROLLLOCK, {kVkScroll}},
};

}  // namespace

VirtualKeys virtualKeysOf(SDL_Scancode scancode, SDL_Keycode keycode) {
    if (keycode >= SDLK_a && keycode <= SDLK_z) return {static_cast<uint8_t>(kVkA + (keycode - SDLK_a))};
    if (keycode >= SDLK_0 && keycode <= SDLK_9) return {static_cast<uint8_t>(kVk0 + (keycode - SDLK_0))};
    // The digit row of a layout whose unshifted characters there are symbols (AZERTY) still gives
    // digits, as it does on the original platform.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return {static_cast<uint8_t>(kVk0 + 1 + (scancode - SDL_SCANCODE_1))};
    }
    if (scancode == SDL_SCANCODE_0) return {kVk0};
    // F1 to F12 and F13 to F24 lie in two runs of scan codes.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return {static_cast<uint8_t>(kVkF1 + (scancode - SDL_SCANCODE_F1))};
    }
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) {
        return {static_cast<uint8_t>(kVkF1 + 12 + (scancode - SDL_SCANCODE_F13))};
    }
    for (const ScancodeKey& known : kScancodeKeys) {
        if (known.scancode == scancode) return known.keys;
    }
    return {};
}

void SdlKeyboard::handle(const SDL_KeyboardEvent& event) {
    const SDL_Scancode scancode = event.keysym.scancode;
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return;
    VirtualKeys& pressed = pressed_[scancode];
    if (event.type == SDL_KEYDOWN) {
        if (event.repeat) return;
        for (const uint8_t key : pressed) {
            if (key != 0) keys_.release(key);  // a second down without an up in between
        }
        pressed = virtualKeysOf(scancode, event.keysym.sym);
        for (const uint8_t key : pressed) {
            if (key != 0) keys_.press(key);
        }
    } else {
        for (const uint8_t key : pressed) {
            if (key != 0) keys_.release(key);
        }
        pressed = {};
    }
}

}  // namespace platform
