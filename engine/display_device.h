#pragma once
// What the shell and the game need of the display: the 2D picture with its text, and the 3D device
// a frame's scene is drawn with. The display (render3d's GX_D3D) implements it; the shell reaches
// the display only through these operations.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/device3d/d3d_types.h"
#include "platform/video/image.h"
#include "platform/video/rect.h"
#include "platform/window.h"

namespace engine {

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
    virtual void putText(int32_t target, const platform::Rect& rect, std::string_view text, uint32_t colour) = 0;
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
    // Meshes are lit from here (a direction for lit meshes, a point for the light ramp).
    virtual void setLightVector(const platform::D3DVECTOR& lightVector) = 0;

    // The script texture slots and this frame's screen pictures (the scripts' loadTexture,
    // unloadTexture, drawTextureFirst and drawTextureLast). clearTextureSlots empties every slot and
    // the picture queue, at scene start and game end.
    virtual bool loadTexture(int32_t slot, std::string_view fileName) = 0;
    virtual void unloadTexture(int32_t slot) = 0;
    virtual void clearTextureSlots() = 0;
    struct Picture {
        int32_t slot, x, y, width, height, angle, srcLeft, srcTop, srcRight, srcBottom;
        float r, g, b, a, pivotX, pivotY;
    };
    virtual void drawTextureFirst(const Picture& picture) = 0;
    virtual void drawTextureLast(const Picture& picture) = 0;
};

}  // namespace engine
