#pragma once
// The game a run plays: what happens at the shell's fixed points. The shell's frame loop calls
// these; it changes what happens at game start, in each logic tick, in the 3D scene of a drawn
// frame, over that scene, at configuration and at game end, and nothing else. The script host is
// the game of a real run; tests bring their own.

#include <functional>
#include <memory>

#include "engine/display_device.h"

namespace engine {

// What the shell offers the game it runs.
class GameShell {
public:
    // The display and its 3D device.
    virtual DisplayDevice& displayDevice() = 0;
    // The engine's own passes of a frame's 3D scene (screen pictures, objects, boards), in their
    // fixed order. The game calls it from drawScene, after drawing its own part of the scene.
    virtual void drawScenePasses() = 0;

protected:
    ~GameShell() = default;
};

class Game {
public:
    virtual ~Game() = default;
    // Once, after the window, the display and the input ring are ready and before the first frame.
    virtual void gameStart() {}
    // Once per 50 ms logic tick, under the input lock.
    virtual void logicTick() {}
    // Inside the 3D scene of a drawn frame, with the camera's view set.
    virtual void drawScene() {}
    // After the 3D scene, before the frame is presented.
    virtual void drawOverlay() {}
    // Once before the first frame, before gameStart.
    virtual void configure() {}
    // Once, after the last frame.
    virtual void gameEnd() {}
};

// Makes the game of a run for the shell that runs it. The game may keep the shell and use it from
// its operations, not while it is being made (the shell is not finished then).
using MakeGame = std::function<std::unique_ptr<Game>(GameShell& shell)>;

}  // namespace engine
