#pragma once
// Game pads through SDL's game-controller API, for both programs: the runtime's built-in pad reader
// and the settings dialog's pad capture. A pad with a controller mapping reads its left stick and
// D-pad as the axes and its buttons by the table of platform/pads.h; a joystick without one reads
// its first two axes, its first hat and its own buttons. Pads plugged in or pulled out while the
// program runs are picked up at the next poll.

#include <memory>
#include <string>
#include <vector>

#include "platform/pads.h"

namespace platform {

class SdlPads final : public PadAccess {
public:
    // Starts SDL's game-controller subsystem; on failure returns null and sets `error`.
    static std::unique_ptr<SdlPads> open(std::string& error);
    ~SdlPads() override;
    SdlPads(const SdlPads&) = delete;
    SdlPads& operator=(const SdlPads&) = delete;

    // SDL's pad state is read under its joystick lock, so the sampling thread may poll while the
    // main thread pumps the window's events.
    size_t poll(std::span<PadReading> pads) override;

private:
    struct OpenPad;
    SdlPads();
    // Opens the first `count` attached pads and closes those that went away.
    void follow(size_t count);
    static void closePad(const OpenPad& pad);

    std::vector<OpenPad> open_;  // in device order
};

}  // namespace platform
