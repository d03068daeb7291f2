/*
 * Turns SDL game pads into PadReadings. Joystick and controller events are switched off at open,
 * so each poll takes SDL's joystick lock, refreshes device state itself, has follow match the open
 * pads to the attached devices by instance id, and reads each pad with readController or
 * readJoystick depending on whether it got a mapping. A pad stays open across polls while it
 * remains attached and within the count asked for.
 */
#include "platform/sdl/sdl_pads.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace platform {
namespace {

// Pad button numbers (platform/pads.h) on SDL's controller buttons.
constexpr SDL_GameControllerButton kPadButtons[kPadButtonCount] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_MISC1,
};

// A tenth of the stick's travel counts as centred, so a worn stick does not walk.
constexpr int32_t kDeadZone = SDL_JOYSTICK_AXIS_MAX / 10;

// Scales a raw axis to ±kPadAxisRange after a dead zone of 3276 either side (32767 / 10). The
// clamp is needed because SDL's minimum is -32768, one past the negated maximum, which would scale
// slightly beyond -kPadAxisRange.
int32_t axisValue(Sint16 raw) {
    if (std::abs(static_cast<int32_t>(raw)) <= kDeadZone) return 0;
    return std::clamp(raw * kPadAxisRange / SDL_JOYSTICK_AXIS_MAX, -kPadAxisRange, kPadAxisRange);
}

// The D-pad wins over the stick on its axis.
void applyDirections(PadReading& reading, bool left, bool right, bool up, bool down) {
    // Right is applied after left and down after up, so a pad reporting both opposite directions
    // reads right or down.
    if (left) reading.x = -kPadAxisRange;
    if (right) reading.x = kPadAxisRange;
    if (up) reading.y = -kPadAxisRange;
    if (down) reading.y = kPadAxisRange;
}

PadReading readController(SDL_GameController* controller) {
    PadReading reading;
    reading.x = axisValue(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX));
    reading.y = axisValue(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
    const auto held = [controller](SDL_GameControllerButton button) {
        return SDL_GameControllerGetButton(controller, button) != 0;
    };
    applyDirections(reading, held(SDL_CONTROLLER_BUTTON_DPAD_LEFT), held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
                    held(SDL_CONTROLLER_BUTTON_DPAD_UP), held(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    for (size_t i = 0; i < kPadButtonCount; ++i) reading.buttons[i] = held(kPadButtons[i]);
    return reading;
}

PadReading readJoystick(SDL_Joystick* joystick) {
    PadReading reading;
    const int axes = SDL_JoystickNumAxes(joystick);
    if (axes > 0) reading.x = axisValue(SDL_JoystickGetAxis(joystick, 0));
    if (axes > 1) reading.y = axisValue(SDL_JoystickGetAxis(joystick, 1));
    if (SDL_JoystickNumHats(joystick) > 0) {
        const Uint8 hat = SDL_JoystickGetHat(joystick, 0);
        applyDirections(reading, hat & SDL_HAT_LEFT, hat & SDL_HAT_RIGHT, hat & SDL_HAT_UP, hat & SDL_HAT_DOWN);
    }
    // A joystick without a mapping uses SDL's own button numbering, capped at kPadButtonCount so
    // extra buttons never index past the array; buttons it lacks keep a fresh PadReading's values.
    const int buttons = std::min(SDL_JoystickNumButtons(joystick), static_cast<int>(kPadButtonCount));
    for (int i = 0; i < buttons; ++i) reading.buttons[i] = SDL_JoystickGetButton(joystick, i) != 0;
    return reading;
}

}  // namespace

struct SdlPads::OpenPad {
    SDL_JoystickID id;
    SDL_GameController* controller;  // null for a joystick without a mapping
    SDL_Joystick* joystick;
};

SdlPads::SdlPads() = default;

std::unique_ptr<SdlPads> SdlPads::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Pads are polled, never read from events: the queue would only fill up where no one pumps it
    // (the settings dialog).
    SDL_JoystickEventState(SDL_IGNORE);
    SDL_GameControllerEventState(SDL_IGNORE);
    return std::unique_ptr<SdlPads>(new SdlPads());
}

void SdlPads::closePad(const OpenPad& pad) {
    // A controller owns the joystick SDL gave for it, so closing the controller is enough; the
    // joystick is closed directly only for a pad opened without a mapping.
    if (pad.controller) {
        SDL_GameControllerClose(pad.controller);
    } else {
        SDL_JoystickClose(pad.joystick);
    }
}

SdlPads::~SdlPads() {
    // Closing under the lock keeps a poll on another thread out while pads close; the subsystem
    // quits only after every pad is closed.
    SDL_LockJoysticks();
    for (const OpenPad& pad : open_) closePad(pad);
    SDL_UnlockJoysticks();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Rebuilds the list in current device order. Example: open ids 5 and 7, attached devices 7 and 9,
// count 4 gives 7 carried over, 9 opened, and 5 left in open_ and closed, so open_ ends as 7, 9.
void SdlPads::follow(size_t count) {
    std::vector<OpenPad> attached;
    const int devices = SDL_NumJoysticks();
    for (int device = 0; device < devices && attached.size() < count; ++device) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
        const auto known = std::find_if(open_.begin(), open_.end(), [id](const OpenPad& pad) { return pad.id == id; });
        if (known != open_.end()) {
            attached.push_back(*known);
            open_.erase(known);
            continue;
        }
        OpenPad pad{id, nullptr, nullptr};
        if (SDL_IsGameController(device)) {
            pad.controller = SDL_GameControllerOpen(device);
            if (pad.controller) pad.joystick = SDL_GameControllerGetJoystick(pad.controller);
        } else {
            pad.joystick = SDL_JoystickOpen(device);
        }
        if (pad.joystick) attached.push_back(pad);  // one that cannot be opened is left out
    }
    for (const OpenPad& gone : open_) closePad(gone);
    open_ = std::move(attached);
}

size_t SdlPads::poll(std::span<PadReading> pads) {
    SDL_LockJoysticks();
    // Events are ignored (see open), so the state read below is current only after this explicit
    // update.
    SDL_GameControllerUpdate();
    follow(std::min(pads.size(), kMaxPads));
    const size_t count = std::min(pads.size(), open_.size());
    for (size_t i = 0; i < count; ++i) {
        pads[i] = open_[i].controller ? readController(open_[i].controller) : readJoystick(open_[i].joystick);
    }
    SDL_UnlockJoysticks();
    return count;
}

}  // namespace platform
