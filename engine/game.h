#pragma once
// The game a run plays: what happens at the shell's fixed points. The shell's frame loop calls
// these; it changes what happens at game start, in each logic tick, in the 3D scene of a drawn
// frame, over that scene, at configuration and at game end, and nothing else. The script host is
// the game of a real run; tests bring their own.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/conversion_results.h"
#include "engine/display_device.h"
#include "engine/input_sampler.h"
#include "engine/music_device.h"
#include "engine/sound_device.h"
#include "engine/world_passes.h"

namespace engine {

// What the shell offers the game it runs: its subsystems, the camera, the mouse and the keyboard,
// the window's title and message boxes, the run's time, and the engine's own passes of a frame's
// scene.
class GameShell {
public:
    virtual DisplayDevice& displayDevice() = 0;
    virtual SoundDevice& soundDevice() = 0;
    virtual MusicDevice& musicDevice() = 0;
    virtual InputSampler& inputSampler() = 0;

    // Where the camera stands and what it looks at; the view follows at the next drawn frame.
    virtual void setCameraIti(float x, float y, float z) = 0;
    virtual void setCameraSiten(float x, float y, float z) = 0;
    virtual platform::D3DVECTOR cameraIti() const = 0;
    virtual platform::D3DVECTOR cameraSiten() const = 0;

    struct Mouse {
        int32_t x = 0, y = 0;
        bool leftButton = false, rightButton = false;
    };
    // The mouse in the game picture, as the window's messages left it.
    virtual Mouse mouse() const = 0;

    // The view the frames draw with: the last one built from the camera, the identity before any.
    virtual platform::D3DMATRIX cameraView() const = 0;
    // The results of the scripts' screen conversions and picking.
    virtual ConversionResults& conversionResults() = 0;
    // Whether the key with this virtual-key code is down or was pressed since the game last asked
    // about it. The game's questions have a memory of their own: they take no taps from the input
    // sampler, nor it from them.
    virtual bool keyDown(int32_t virtualKey) = 0;

    // The window's title (Shift-JIS bytes).
    virtual void setTitle(std::string_view title) = 0;
    // A message box owned by the game window (caption and text Shift-JIS bytes, as scripts give them).
    virtual void showMessageBox(std::string_view caption, std::string_view text) = 0;

    // Whether the game is still running; endGame makes this frame or tick the last.
    virtual bool running() const = 0;
    virtual void endGame() = 0;
    // The run's clock in milliseconds.
    virtual uint32_t nowMs() = 0;
    // Starts the current frame's logic time again, so time spent loading is not caught up by ticks.
    virtual void restartLogicTime() = 0;
    // A seed for the scripts' random numbers: the time of day, or the virtual clock's time, so that
    // a run on the virtual clock repeats.
    virtual uint32_t randomSeed() = 0;

    // The engine's own passes of a frame's 3D scene (screen pictures, the world's objects, boards),
    // in their fixed order, and the frame's queues emptied after them. The game calls it from
    // drawScene, after drawing its own part of the scene.
    virtual void drawScenePasses(WorldPasses& world) = 0;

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
