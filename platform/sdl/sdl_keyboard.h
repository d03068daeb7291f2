#pragma once
// The keyboard's SDL events as virtual keys. Letters and digits go by the character the key types
// in the current layout (SDL's key code), as the settings dialog captured them, so the key a player
// typed there is the key the game sees on any layout; the digit row gives its digits also where it
// types symbols unshifted. Every other key goes by its place on the keyboard (SDL's scan code). Keys
// without a virtual key are left out: their codes are never down.

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>

#include "platform/key_state.h"

namespace platform {

// The virtual keys a key stands for: a Shift, Ctrl or Alt key is both the shared code and its left
// or right one. 0 fills the places not used.
using VirtualKeys = std::array<uint8_t, 2>;
VirtualKeys virtualKeysOf(SDL_Scancode scancode, SDL_Keycode keycode);

class SdlKeyboard {
public:
    explicit SdlKeyboard(KeyState& keys) : keys_(keys) {}
    // A key went down or up; the system's repeats of a held key are not new presses.
    void handle(const SDL_KeyboardEvent& event);

private:
    KeyState& keys_;
    // What each physical key pressed, released with it even when the layout changed meanwhile.
    std::array<VirtualKeys, SDL_NUM_SCANCODES> pressed_{};
};

}  // namespace platform
