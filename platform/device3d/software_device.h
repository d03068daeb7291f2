#pragma once
// The software rasterizer behind Device3D: the device type the engine knows as RGB emulation. It
// transforms and clips on the CPU, then scan-converts into the caller's pixel buffer through span
// functions chosen per draw call. Nothing is allocated per triangle.

#include <vector>

#include "platform/device3d/clipping.h"
#include "platform/device3d/coarse_depth.h"
#include "platform/device3d/device3d.h"
#include "platform/device3d/span_drawing.h"

namespace platform {

class SoftwareDevice final : public Device3D {
public:
    // target must be valid().
    explicit SoftwareDevice(const RenderTarget& target);

    std::span<const PixelFormat> textureFormats() const override;
    std::shared_ptr<TextureSurface> createTexture(int width, int height, const PixelFormat& format) override;

    bool setRenderTarget(const RenderTarget& target) override;
    bool setViewport(const D3DVIEWPORT7& viewport) override;
    void setTransform(TransformKind kind, const D3DMATRIX& matrix) override;
    void clearDepth(float z) override;

    void setDepthTest(bool enabled) override { depthTest_ = enabled; }
    void setAlphaBlend(bool enabled) override { alphaBlend_ = enabled; }
    void setBlendFactors(BlendFactor source, BlendFactor destination) override;
    void setAlphaTest(bool enabled) override { alphaTest_ = enabled; }
    void setAlphaReference(uint8_t reference) override { alphaReference_ = reference; }
    void setCullMode(CullMode mode) override { cullMode_ = mode; }
    void setTexture(std::shared_ptr<const TextureSurface> texture) override { texture_ = std::move(texture); }
    void setTextureAddress(TextureAddress address) override { textureAddress_ = address; }

    void drawTriangleList(std::span<const D3DLVERTEX> vertices) override;
    void drawTriangleFan(std::span<const D3DTLVERTEX> vertices) override;

private:
    DrawContext drawContext();
    RasterVertex project(const ClipVertex& v) const;
    ScreenRectangle viewportRectangle() const;

    RenderTarget target_;
    std::vector<float> depth_;
    CoarseDepth coarseDepth_;  // over depth_
    D3DVIEWPORT7 viewport_;

    D3DMATRIX world_, view_, projection_;
    D3DMATRIX worldViewProjection_;

    bool depthTest_ = true;
    bool alphaBlend_ = false;
    BlendFactor sourceBlend_ = BlendFactor::One;
    BlendFactor destinationBlend_ = BlendFactor::Zero;
    bool alphaTest_ = false;
    uint8_t alphaReference_ = 0;
    CullMode cullMode_ = CullMode::CounterClockwise;
    std::shared_ptr<const TextureSurface> texture_;
    TextureAddress textureAddress_ = TextureAddress::Wrap;
};

}  // namespace platform
