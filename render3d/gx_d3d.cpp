/*
 * Adds the 3D device and texture handling on top of the GX_DD back buffer. The bundle of texture
 * table, slots and picture queue is rebuilt for the colour depth at construction and in prepare.
 * It reports refused surfaces back through reportTextureSurfaceFailure. Most 3D calls check device
 * first, so they do nothing before createDevice3D or after releaseDevice3D.
 */
#include "render3d/gx_d3d.h"

#include <cstring>

#include "display/direct_draw_errors.h"
#include "render3d/math/matrices.h"

namespace render3d {

namespace {

using platform::BlendFactor;

constexpr char kNoDevice[] = "NoDevice...";

}  // namespace

GX_D3D::GX_D3D(platform::Backend& backend, DeviceFactory makeDevice)
    : GX_DD(backend), makeDevice_(std::move(makeDevice)) {
    // At most size − 1 characters are copied, so the array's last byte keeps its zero and the name
    // always stays terminated.
    std::strncpy(deviceName.data(), kNoDevice, deviceName.size() - 1);
    makeTextureTable();
}

void GX_D3D::prepare(int depth) {
    GX_DD::prepare(static_cast<std::uint8_t>(depth));
    makeTextureTable();  // the texel precision follows the display depth
}

void GX_D3D::setWindow(platform::Window* gameWindow, bool windowMode, std::int32_t clientWidth,
                       std::int32_t clientHeight) {
    window = gameWindow;
    GX_DD::windowed = windowMode;
    width = clientWidth;
    height = clientHeight;
}

void GX_D3D::makeTextureTable() {
    // Resetting first destroys the old bundle, so its records are gone before the new one is built
    // for colourDepth.
    textures_.reset();
    textures_.emplace(colourDepth, bitmapHolder, [this] { reportTextureSurfaceFailure(); });
}

void GX_D3D::reportTextureSurfaceFailure() {
    // With a texture format known, the refusal is reported as invalid parameters; without one, as
    // an invalid pixel format.
    lastResult = textureFormat ? display::kResultInvalidParams : display::kResultInvalidPixelFormat;
    showDirectDrawError();
}

void GX_D3D::releaseDevice3D() {
    // The table lets go of the device before it is destroyed, and zBuffer is cleared so
    // hasDepthBuffer and clearDepth stop seeing a depth buffer.
    textures_->table.detachDevice();
    zBuffer = false;
    device.reset();
}

std::int32_t GX_D3D::restoreSurfaces() {
    // Returns −2 without touching any surface when the display is unusable. GX_DD's −1 means the
    // surfaces came back empty, so texture surfaces are released and reloaded onto them.
    if (!GX_DD::okFlag) return -2;
    const std::int32_t restored = GX_DD::restoreSurfaces();
    if (restored == -1) {
        textures_->table.releaseAllTextureSurfaces();
        textures_->table.reloadAllTextures();
    }
    return restored;
}

void GX_D3D::applyAlphaState() {
    if (!device) return;
    device->setAlphaBlend(alphaFlag);
    device->setAlphaTest(alphaFlag);
    if (alphaFlag) {
        // Alpha on gives ordinary transparency, src × a + dst × (1 − a); alpha off lets the source
        // replace the destination.
        device->setBlendFactors(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha);
    } else {
        device->setBlendFactors(BlendFactor::One, BlendFactor::Zero);
    }
}

void GX_D3D::selectTexture(std::int32_t index) {
    textures_->table.selectTexture(index);
}

void GX_D3D::setProjection(float fieldOfView, float aspect, float nearPlane, float farPlane) {
    D3DMATRIX projection;
    if (device && buildPerspectiveMatrix(projection, fieldOfView, aspect, nearPlane, farPlane) == kStatusOk) {
        device->setTransform(platform::TransformKind::Projection, projection);
    }
}

void GX_D3D::clearDepth() {
    if (device && zBuffer) device->clearDepth(1.0f);
}

void GX_D3D::setView(const D3DMATRIX& viewMatrix) {
    if (device) device->setTransform(platform::TransformKind::View, viewMatrix);
}

void GX_D3D::setDepthTest(bool enabled) {
    if (device) device->setDepthTest(enabled);
}

void GX_D3D::setAdditiveBlend(bool additive) {
    if (device) {
        device->setBlendFactors(BlendFactor::SourceAlpha,
                                additive ? BlendFactor::One : BlendFactor::InverseSourceAlpha);
    }
}

void GX_D3D::drawTextureFirst(const Picture& p) {
    textures_->pictures.drawTextureFirst(p.slot, p.x, p.y, p.width, p.height, p.angle, p.srcLeft, p.srcTop, p.srcRight,
                                         p.srcBottom, p.r, p.g, p.b, p.a, p.pivotX, p.pivotY);
}

void GX_D3D::drawTextureLast(const Picture& p) {
    textures_->pictures.drawTextureLast(p.slot, p.x, p.y, p.width, p.height, p.angle, p.srcLeft, p.srcTop, p.srcRight,
                                        p.srcBottom, p.r, p.g, p.b, p.a, p.pivotX, p.pivotY);
}

void GX_D3D::drawPictures(std::int32_t last) {
    if (device) textures_->pictures.drawPictures(last, textures_->slots, textures_->table, *device);
}

}  // namespace render3d
