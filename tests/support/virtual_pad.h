#pragma once
// A game pad that exists only in SDL: a virtual joystick, by default of the game-controller type
// with SDL's standard buttons and axes (SDL maps them to its controller buttons in their order).
// SDL's joystick subsystem must be running; the pad's state reaches readers at their next update.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace testing_support {

class VirtualPad {
public:
    explicit VirtualPad(SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER, int axes = SDL_CONTROLLER_AXIS_MAX,
                        int buttons = SDL_CONTROLLER_BUTTON_MAX, int hats = 0) {
        SDL_VirtualJoystickDesc description{};
        description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        description.type = static_cast<Uint16>(type);
        description.naxes = static_cast<Uint16>(axes);
        description.nbuttons = static_cast<Uint16>(buttons);
        description.nhats = static_cast<Uint16>(hats);
        description.name = "playhost test pad";
        const int device = SDL_JoystickAttachVirtualEx(&description);
        EXPECT_GE(device, 0) << SDL_GetError();
        joystick_ = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
        EXPECT_NE(joystick_, nullptr) << SDL_GetError();
    }
    ~VirtualPad() { pull(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void button(int button, bool down) { SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0); }
    void axis(int axis, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, axis, value); }
    void hat(int hat, Uint8 value) { SDL_JoystickSetVirtualHat(joystick_, hat, value); }

    // Unplugs the pad.
    void pull() {
        if (!joystick_) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int device = 0; device < SDL_NumJoysticks(); ++device) {
            if (SDL_JoystickGetDeviceInstanceID(device) == id) SDL_JoystickDetachVirtual(device);
        }
    }

private:
    SDL_Joystick* joystick_ = nullptr;
};

}  // namespace testing_support
