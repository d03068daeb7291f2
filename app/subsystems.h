#pragma once
// What the application shell needs of the subsystems it starts, runs and stops: the display with
// its 3D device, wave sound, MIDI music and input sampling. The shell reaches them only through
// these operations, so it does not depend on how any of them works.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/device3d/d3d_types.h"
#include "platform/video/image.h"
#include "platform/window.h"

namespace app {

struct TextRect {
    int32_t left, top, right, bottom;
};

class DisplayDevice {
public:
    virtual ~DisplayDevice() = default;

    virtual void prepare(int colourDepth) = 0;
    virtual void setWindow(platform::Window* window, bool windowed, int32_t width, int32_t height) = 0;
    // Brings up the display and its 3D device; false (or okFlag() false) when the display cannot run.
    virtual bool createDisplay() = 0;
    virtual bool okFlag() const = 0;
    virtual bool windowed() const = 0;
    // Before a message box over a full-screen display: show the desktop's own surface.
    virtual void flipToGdi() = 0;
    // True when the frame may be drawn (surfaces present and not lost).
    virtual bool beginFrame() = 0;
    virtual void present(bool waitForVerticalBlank) = 0;
    // The picture the last present showed; nothing when no frame has been presented since the
    // current one began.
    virtual std::optional<platform::Image> presentedFrame() const = 0;
    virtual void setFont(int32_t height, int32_t width, int32_t weight) = 0;
    // Target -1 is the back buffer; colour is 0x00BBGGRR; text is Shift-JIS bytes.
    virtual void putText(int32_t target, const TextRect& rect, std::string_view text, uint32_t colour) = 0;
    // The runtime's one message box (caption and text UTF-8).
    virtual void showError(std::string_view text, std::string_view caption) = 0;

    // The 3D device.
    virtual bool hasDevice3D() const = 0;
    virtual void setAlphaFlag(bool alphaFlag) = 0;
    virtual void applyAlphaState() = 0;
    virtual void setProjection(float fieldOfView, float aspect, float nearPlane, float farPlane) = 0;
    virtual bool hasDepthBuffer() const = 0;
    virtual void clearDepth() = 0;
    virtual void beginScene() = 0;
    virtual void endScene() = 0;
    virtual void setView(const platform::D3DMATRIX& viewMatrix) = 0;
    // The passes of a frame's scene: depth test and depth writes (ZENABLE) of what is drawn next;
    // source-alpha blending onto the picture (false) or added to it (true); the screen pictures
    // queued to be drawn first (last 0) or last (last 1); emptying that queue after the passes.
    virtual void setDepthTest(bool enabled) = 0;
    virtual void setAdditiveBlend(bool additive) = 0;
    virtual void drawPictures(int32_t last) = 0;
    virtual void clearPictureQueue() = 0;
    // Texture table: the folder prefix of the next loads, and the record index of a texture file
    // (loaded on first use), -1 on failure.
    virtual void setTextureFolder(std::string_view folder) = 0;
    virtual int32_t findOrLoadTexture(std::string_view fileName) = 0;
    virtual void setRampTexture(int32_t texture) = 0;
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    virtual void initialise() = 0;
    // The folder wave files are named relative to.
    virtual void setWaveFolder(std::string_view folder) = 0;
};

class MusicDevice {
public:
    virtual ~MusicDevice() = default;
    // Starts the synthesizer; false with a message for the player when music cannot play.
    virtual bool initialise(SoundDevice& sound, std::string_view midiFolder, std::string& errorText) = 0;
    virtual void tick() = 0;  // once per logic tick (fades)
    virtual bool playing() const = 0;
    virtual void stop() = 0;
};

// The input ring and the sampling thread's work. The shell holds the input lock around every call
// except samplingLoop, which runs on the sampling thread and takes the lock itself.
class InputSampler {
public:
    virtual ~InputSampler() = default;
    // The sampling thread's body: samples every 100 ms until `running()` turns false.
    virtual void samplingLoop(const std::function<bool()>& running) = 0;
    // Reads the key and pad assignment file.
    virtual void readAssignments() = 0;
    // When the frame loop starts: one sample, then the ring emptied and its clock set to `now`.
    virtual void resetRing(uint32_t now) = 0;
    virtual void setPaused(bool paused) = 0;
    // Around the logic ticks of a frame: remember where the thread writes.
    virtual void beginTicks() = 0;
    // Before each tick: the tick state from the oldest unconsumed sample.
    virtual void takeTickState() = 0;
    // After each tick: move past that sample once the tick time has passed it.
    virtual void advanceReadPosition(uint32_t tickTime) = 0;
    // After the ticks: the next frame starts reading at the newest sample.
    virtual void endTicks() = 0;
};

// Makes the subsystems when start-up asks for them; tests hand in their own.
struct Subsystems {
    std::function<std::unique_ptr<DisplayDevice>()> makeDisplay;
    std::function<std::unique_ptr<SoundDevice>()> makeSound;
    std::function<std::unique_ptr<MusicDevice>()> makeMusic;
    std::function<std::unique_ptr<InputSampler>()> makeInput;
};

}  // namespace app
