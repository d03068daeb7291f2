#pragma once
// What a game's 3D world draws among the shell's passes of a frame's scene: the game hands it to
// GameShell::drawScenePasses, which calls it at its fixed places in the frame's order.

#include <cstdint>

#include "platform/device3d/d3d_types.h"

namespace engine {

class WorldPasses {
public:
    // The objects queued this frame, the opaque ones then the half-transparent ones, seen from the
    // camera standing at `camera`; the depth test is on.
    virtual void drawObjectPasses(const platform::D3DVECTOR& camera) = 0;
    // The boards queued this frame with effect type `list` (0, 1 or 2), farthest from the camera
    // first, in the depth and blend states the shell set for that list.
    virtual void drawBoards(std::int32_t list, const platform::D3DVECTOR& camera) = 0;
    // After the frame's passes: every draw list emptied for the next frame.
    virtual void clearDrawLists() = 0;

protected:
    ~WorldPasses() = default;
};

}  // namespace engine
