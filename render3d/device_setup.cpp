// GX_D3D::createDevice3D: the device on the back buffer, its Z buffer and viewport, the texture
// formats, the fixed render states and the projection.

#include <cstring>

#include "render3d/gx_d3d.h"
#include "render3d/math/matrices.h"
#include "render3d/texture_format_search.h"

namespace render3d {

namespace {

using platform::BlendFactor;
using platform::DeviceType;

struct DeviceChoice {
    DeviceType type;
    const char* name;
    bool software;
};

// Best first: hardware transform and lighting, hardware rasterization, the two emulations.
constexpr DeviceChoice kDeviceChoices[] = {
    {DeviceType::TnLHal, "TnLHal", false},
    {DeviceType::Hal, "Hal", false},
    {DeviceType::MmxEmulation, "MMX", true},
    {DeviceType::RgbEmulation, "HEL", true},
};

// The Z buffer every device keeps of its own: 32 bits of depth a pixel (DirectDraw's z-buffer flag).
constexpr std::uint32_t kZBufferFlag = 0x00000400;
constexpr platform::PixelFormat kZBufferFormat{kZBufferFlag, 0, 32, 0, 0, 0, 0};

// The back buffer as the device's picture. A surface keeps its pixel memory for its whole life (a
// loss only clears it), so the device may go on drawing into it after the lock is given back.
std::optional<platform::RenderTarget> renderTargetOf(platform::Surface* backBuffer) {
    if (!backBuffer) return std::nullopt;
    const std::optional<platform::LockedPixels> locked = backBuffer->lock();
    if (!locked) return std::nullopt;
    const platform::RenderTarget target{reinterpret_cast<std::uint32_t*>(locked->bits), backBuffer->width(),
                                        backBuffer->height(), locked->pitch / 4};
    backBuffer->unlock();
    return target;
}

}  // namespace

bool GX_D3D::createDevice3D() {
    const std::optional<platform::RenderTarget> target = renderTargetOf(backBuffer.get());
    if (!target) {
        showError("Direct3Dが取得できませんでした。", "エラー");
        GX_DD::okFlag = false;
        return false;
    }
    for (const DeviceChoice& choice : kDeviceChoices) {
        device = makeDevice_(choice.type, *target);
        if (!device) continue;
        deviceName.fill('\0');
        std::strncpy(deviceName.data(), choice.name, deviceName.size() - 1);
        softwareDevice = choice.software;
        break;
    }
    // No device type at all: the set-up fails like its other failures, with no message of its own.
    if (!device) {
        GX_DD::okFlag = false;
        return false;
    }
    if (!setUpDevice()) {
        GX_DD::okFlag = false;
        return false;
    }
    return true;
}

bool GX_D3D::setUpDevice() {
    // The device made its Z buffer with itself, the size of the back buffer.
    zBufferFormat = kZBufferFormat;
    zBuffer = true;

    viewport = {0, 0, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 0.0f, 1.0f};
    if (!device->setViewport(viewport)) {
        showError("Viewが取得できませんでした。", "エラー");
        return false;
    }

    // Palettised textures are looked for as the engine did; the texture table fills only the
    // display-depth format, which is the one every device here offers.
    palettedTextureFormat = findTextureFormat(device->textureFormats(), 8);
    textureFormat = findTextureFormat(device->textureFormats(), colourDepth);

    setRenderStates();
    setProjection(kFieldOfView, kAspect, kNearPlane, kFarPlane);
    return true;
}

void GX_D3D::setRenderStates() {
    // Lighting off, no antialiasing, Gouraud shading, stage 0 modulating texture by diffuse colour
    // and alpha, alpha test "greater": the device's only modes. The rest in the engine's order.
    device->setDepthTest(true);
    device->setTextureAddress(platform::TextureAddress::Wrap);
    device->setAlphaBlend(true);
    textures_->table.attachDevice(*device, textureFormat);
    textures_->table.reloadAllTextures();
    // Source-alpha blending, which the engine set before the reload, is replaced here before anything
    // is drawn: until the frame sets its blend, what is drawn replaces the picture. Fog stays off.
    device->setBlendFactors(BlendFactor::One, BlendFactor::Zero);
}

}  // namespace render3d
