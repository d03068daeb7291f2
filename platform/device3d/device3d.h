#pragma once
// The Direct3D-7-style device the engine draws its 3D scenes with: the fixed-function pipeline as the
// engine uses it, and nothing more. Transforms (world, view, projection), untransformed pre-lit
// triangle lists and screen-space triangle fans, a viewport, a Z buffer of the device's own, and the
// states of texture stage 0, which always modulates texture by diffuse colour for colour and alpha,
// samples the nearest texel, and reads opaque white when no texture is bound. Lighting, fog and
// specular colour stay off, as the engine leaves them.

#include <memory>
#include <span>

#include "platform/device3d/d3d_types.h"
#include "platform/device3d/pixel_format.h"
#include "platform/device3d/render_target.h"
#include "platform/device3d/texture_surface.h"

namespace platform {

// The device types the engine asks for, best first.
enum class DeviceType { TnLHal, Hal, MmxEmulation, RgbEmulation };

enum class TransformKind { World, View, Projection };

// Direct3D's values.
enum class CullMode { None = 1, Clockwise = 2, CounterClockwise = 3 };
enum class TextureAddress { Wrap = 1, Clamp = 3 };
enum class BlendFactor { Zero = 1, One = 2, SourceColor = 3, SourceAlpha = 5, InverseSourceAlpha = 6 };

class Device3D {
public:
    virtual ~Device3D() = default;

    // The texture formats the device samples, in the order the format search sees them.
    virtual std::span<const PixelFormat> textureFormats() const = 0;
    // Null when the size is out of range or the format is not one of textureFormats().
    virtual std::shared_ptr<TextureSurface> createTexture(int width, int height, const PixelFormat& format) = 0;

    // Points the device at another picture; the Z buffer follows its size and the viewport becomes the
    // whole picture. False (nothing changed) for an empty or null picture.
    virtual bool setRenderTarget(const RenderTarget& target) = 0;
    // False (nothing changed) when the rectangle is empty or leaves the render target.
    virtual bool setViewport(const D3DVIEWPORT7& viewport) = 0;
    virtual void setTransform(TransformKind kind, const D3DMATRIX& matrix) = 0;
    // Sets every depth of the viewport to z.
    virtual void clearDepth(float z) = 0;

    // ZENABLE: test "less or equal" against the Z buffer and write it. On at creation.
    virtual void setDepthTest(bool enabled) = 0;
    // ALPHABLENDENABLE with SRCBLEND / DESTBLEND. Off, one / zero at creation.
    virtual void setAlphaBlend(bool enabled) = 0;
    virtual void setBlendFactors(BlendFactor source, BlendFactor destination) = 0;
    // ALPHATESTENABLE with ALPHAREF: a pixel is drawn only when its alpha is greater than the
    // reference (the engine's ALPHAFUNC). Off, 0 at creation.
    virtual void setAlphaTest(bool enabled) = 0;
    virtual void setAlphaReference(uint8_t reference) = 0;
    // CULLMODE: counter-clockwise at creation (triangles clockwise on screen are drawn).
    virtual void setCullMode(CullMode mode) = 0;
    // Stage 0: the bound texture (null for none) and its addressing; wrap at creation.
    virtual void setTexture(std::shared_ptr<const TextureSurface> texture) = 0;
    virtual void setTextureAddress(TextureAddress address) = 0;

    // Every three vertices are one triangle, transformed by world × view × projection and clipped to
    // the view volume.
    virtual void drawTriangleList(std::span<const D3DLVERTEX> vertices) = 0;
    // Triangles (0, i, i + 1) of vertices already in screen pixels, clipped to the viewport.
    virtual void drawTriangleFan(std::span<const D3DTLVERTEX> vertices) = 0;
};

// The device of the given type drawing into target, or null when this machine has no such device
// or the target is unusable. Only the software rasterizer exists, answering as RGB emulation.
std::unique_ptr<Device3D> createDevice3D(DeviceType type, const RenderTarget& target);

}  // namespace platform
