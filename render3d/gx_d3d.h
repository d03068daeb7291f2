#pragma once

// GX_D3D: the display the application creates. It is the 2D display GX_DD with the 3D device drawing
// into its back buffer, and it is what the application shell draws through (the shell's
// DisplayDevice operations map onto GX_DD's and onto the device).
//
// It adds: the device and its choice among four device types (device_setup.cpp), the texture
// formats, the fixed render states, the light and colour values the engine lights meshes with on
// the CPU (mesh_drawing.cpp), the texture table with the script texture slots and this frame's
// screen pictures, and the state changes around a frame's passes.
//
// Needs: a back buffer (GX_DD), a device factory answering for the device types (the platform's by
// default; tests hand in their own).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "display/gx_dd.h"
#include "engine/display_device.h"
#include "platform/backend.h"
#include "platform/device3d/device3d.h"
#include "render3d/math/vectors.h"
#include "render3d/picture_queue.h"
#include "render3d/texture_slots.h"
#include "render3d/texture_table.h"

namespace render3d {

class GX_D3D final : public display::GX_DD, public engine::DisplayDevice {
public:
    using DeviceFactory =
        std::function<std::unique_ptr<platform::Device3D>(platform::DeviceType, const platform::RenderTarget&)>;

    struct LightColour {
        float r = 1.0f, g = 1.0f, b = 1.0f;
    };
    // Kept in the order the engine stored it: alpha, red, blue, green.
    struct OverrideColour {
        float a = 1.0f, r = 1.0f, b = 1.0f, g = 1.0f;
    };

    explicit GX_D3D(platform::Backend& backend, DeviceFactory makeDevice = platform::createDevice3D);

    // Makes the device on the back buffer, sets its states and projection and reloads every
    // loaded texture. False (okFlag cleared, why shown) when the display cannot draw in 3D.
    bool createDevice3D() override;
    // The device goes, and every texture surface with it; the texture records stay.
    void releaseDevice3D() override;
    // GX_DD's restore; when it restored the surfaces the textures are loaded again.
    std::int32_t restoreSurfaces() override;

    // The blend and alpha test that alphaFlag chooses.
    void applyAlphaState() override;
    // Binds texture record index to stage 0 unless it is bound already; -1 (or a record without a
    // surface) unbinds.
    void selectTexture(std::int32_t index);
    // A triangle list of pre-lit vertices with texture record `texture`, placed by world (identity
    // when null). With rampTexture the vertices are light-ramp shaded first: their texture
    // coordinates and colours are rewritten, and the ramp multiplies what is already drawn.
    // vertexNormals holds one normal per vertex; vertices without one keep their values.
    void drawMesh(std::int32_t texture, std::span<platform::D3DLVERTEX> vertices,
                  std::span<const D3DVECTOR> vertexNormals, const D3DMATRIX* world = nullptr);
    // The same triangle list with each vertex's colour lit from its normal and lightVector.
    void drawLitMesh(std::int32_t texture, std::span<platform::D3DLVERTEX> vertices,
                     std::span<const D3DVECTOR> vertexNormals, const D3DMATRIX* world = nullptr);

    // The texture table, the script texture slots and this frame's screen pictures.
    TextureTable& textureTable() { return textures_->table; }
    TextureSlots& textureSlots() { return textures_->slots; }
    PictureQueue& pictureQueue() { return textures_->pictures; }
    std::int32_t currentTexture() const { return textures_->table.currentTexture(); }

    // The shell's view of the 2D display.
    void prepare(int depth) override;
    void setWindow(platform::Window* gameWindow, bool windowMode, std::int32_t clientWidth,
                   std::int32_t clientHeight) override;
    bool createDisplay() override { return GX_DD::createDisplay(); }
    bool okFlag() const override { return GX_DD::okFlag; }
    bool windowed() const override { return GX_DD::windowed; }
    // The platform's message boxes show over a full-screen window by themselves.
    void flipToGdi() override {}
    bool beginFrame() override { return GX_DD::beginFrame(); }
    void present(bool waitForVerticalBlank) override { GX_DD::present(waitForVerticalBlank); }
    std::optional<platform::Image> presentedFrame() const override { return GX_DD::presentedFrame(); }
    void setFont(std::int32_t cellHeight, std::int32_t averageWidth, std::int32_t weight) override {
        GX_DD::setFont(cellHeight, averageWidth, weight);
    }
    void putText(std::int32_t target, const platform::Rect& rect, std::string_view text,
                 std::uint32_t colour) override {
        GX_DD::putText(target, rect, text, colour);
    }
    void showError(std::string_view text, std::string_view caption) override { GX_DD::showError(text, caption); }

    // The shell's view of the 3D device. Without a device these do nothing.
    bool hasDevice3D() const override { return device != nullptr; }
    void setAlphaFlag(bool flag) override { alphaFlag = flag; }
    void setProjection(float fieldOfView, float aspect, float nearPlane, float farPlane) override;
    bool hasDepthBuffer() const override { return zBuffer; }
    void clearDepth() override;
    // The software device draws straight into the back buffer: a scene needs no bracket.
    void beginScene() override {}
    void endScene() override {}
    void setView(const D3DMATRIX& viewMatrix) override;
    void setDepthTest(bool enabled) override;
    void setAdditiveBlend(bool additive) override;
    void drawPictures(std::int32_t last) override;
    void clearPictureQueue() override { textures_->pictures.clear(); }
    void setTextureFolder(std::string_view folder) override { textures_->table.setTextureFolder(folder); }
    std::int32_t findOrLoadTexture(std::string_view fileName) override {
        return textures_->table.findOrLoadTexture(fileName);
    }
    void setRampTexture(std::int32_t texture) override { rampTexture = texture; }
    void setLightVector(const D3DVECTOR& vector) override { lightVector = vector; }
    bool loadTexture(std::int32_t slot, std::string_view fileName) override {
        return textures_->slots.loadTexture(slot, fileName);
    }
    void unloadTexture(std::int32_t slot) override { textures_->slots.unloadTexture(slot); }
    void clearTextureSlots() override { textures_->slots.clearTextureSlots(textures_->pictures); }
    void drawTextureFirst(const Picture& p) override;
    void drawTextureLast(const Picture& p) override;

    std::unique_ptr<platform::Device3D> device;
    std::array<char, 256> deviceName{};  // "NoDevice..." until a device type is chosen
    bool softwareDevice = false;         // the chosen type is an emulation ("MMX" or "HEL")
    bool zBuffer = false;                // the device's Z buffer exists
    platform::PixelFormat zBufferFormat{};
    platform::D3DVIEWPORT7 viewport{0, 0, 0, 0, 0.0f, 1.0f};
    // 8-bit palettised textures: nothing when the device offers none.
    std::optional<platform::PixelFormat> palettedTextureFormat;
    // The texture format of the display depth: nothing when the device offers none.
    std::optional<platform::PixelFormat> textureFormat;
    bool alphaFlag = true;
    // A direction for drawLitMesh, a point for the light ramp.
    D3DVECTOR lightVector{0.0f, 1.0f, 0.0f};
    // The texture record of "system\texure\fill.bmp"; -1 for none.
    std::int32_t rampTexture = -1;
    float lightRange = 10.0f;
    float lightDiffuse = 0.75f;
    float lightAmbient = 0.25f;
    LightColour lightColour;
    // The colour of model colour drawing; its alpha is also that of vertices drawLitMesh lights.
    OverrideColour overrideColour;
    bool overrideUsesTexture = true;
    // The range of linear fog, which the engine never switches on.
    float fogStart = 20.0f;
    float fogEnd = 40.0f;

private:
    // Made for the display depth by prepare (which sets the texel precision).
    struct Textures {
        Textures(int colourDepth, std::unique_ptr<display::GX_BMP>& bitmapHolder,
                 TextureTable::SurfaceFailureReport reportSurfaceFailure)
            : table(colourDepth, bitmapHolder, std::move(reportSurfaceFailure)) {}
        TextureTable table;
        TextureSlots slots{table};
        PictureQueue pictures;
    };

    // A fresh texture table for the display depth; the old one's records are dropped.
    void makeTextureTable();
    // Shows the error of a texture surface the device refused.
    void reportTextureSurfaceFailure();
    // The set-up steps after the device exists; false when the display cannot draw in 3D.
    bool setUpDevice();
    void setRenderStates();
    void drawTriangleList(std::span<const platform::D3DLVERTEX> vertices, const D3DMATRIX* world);
    void lightRamp(std::span<platform::D3DLVERTEX> vertices, std::span<const D3DVECTOR> vertexNormals,
                   const D3DMATRIX& world) const;

    DeviceFactory makeDevice_;
    std::optional<Textures> textures_;
};

}  // namespace render3d
