/*
 * Each journaled override first appends its entry through note and then forwards the same
 * arguments to the wrapped device. An entry is therefore written even when the forwarded call
 * fails. Texture formats, texture creation and render targets are forwarded without any entry. The
 * journal is held by reference and belongs to the test, so it must outlive the device.
 */
#pragma once
// A 3D device that draws with the real software device and writes every state change and draw
// call into a journal, so tests see what GX_D3D asks of its device and in which order. A test can
// also make it refuse the viewport.

#include <memory>
#include <string>
#include <vector>

#include "platform/device3d/device3d.h"

namespace render3d::test {

using DeviceJournal = std::vector<std::string>;

// A change of blend factors as the journal writes it.
inline std::string blendEntry(platform::BlendFactor source, platform::BlendFactor destination) {
    // Factors are written as their enum's integer values, so tests build expected entries with
    // this same function rather than spelling them out.
    return "blend " + std::to_string(static_cast<int>(source)) + "/" + std::to_string(static_cast<int>(destination));
}

class RecordingDevice final : public platform::Device3D {
public:
    // Takes ownership of the wrapped device; journal is kept as a reference, which is why
    // Headless3DDisplay declares its journal before the display that owns this device.
    RecordingDevice(std::unique_ptr<platform::Device3D> device, DeviceJournal& journal)
        : device_(std::move(device)), journal_(journal) {}

    std::span<const platform::PixelFormat> textureFormats() const override { return device_->textureFormats(); }
    std::shared_ptr<platform::TextureSurface> createTexture(int width, int height,
                                                            const platform::PixelFormat& format) override {
        return device_->createTexture(width, height, format);
    }
    bool setRenderTarget(const platform::RenderTarget& target) override { return device_->setRenderTarget(target); }
    bool setViewport(const platform::D3DVIEWPORT7& viewport) override {
        note("viewport " + std::to_string(viewport.width) + "x" + std::to_string(viewport.height));
        // The refusal short-circuits, so a refused viewport is journaled but never reaches the
        // wrapped device.
        return !refuseViewport && device_->setViewport(viewport);
    }
    void setTransform(platform::TransformKind kind, const platform::D3DMATRIX& matrix) override {
        // Indexed by the transform kind's integer value, so the names follow the enum order 0, 1,
        // 2.
        static const char* const kNames[] = {"world", "view", "projection"};
        note(std::string("transform ") + kNames[static_cast<int>(kind)]);
        device_->setTransform(kind, matrix);
    }
    void clearDepth(float z) override {
        note("clearDepth");
        device_->clearDepth(z);
    }
    void setDepthTest(bool enabled) override {
        note(enabled ? "depthTest on" : "depthTest off");
        device_->setDepthTest(enabled);
    }
    void setAlphaBlend(bool enabled) override {
        note(enabled ? "alphaBlend on" : "alphaBlend off");
        device_->setAlphaBlend(enabled);
    }
    void setBlendFactors(platform::BlendFactor source, platform::BlendFactor destination) override {
        note(blendEntry(source, destination));
        device_->setBlendFactors(source, destination);
    }
    void setAlphaTest(bool enabled) override {
        note(enabled ? "alphaTest on" : "alphaTest off");
        device_->setAlphaTest(enabled);
    }
    void setAlphaReference(uint8_t reference) override {
        note("alphaReference " + std::to_string(reference));
        device_->setAlphaReference(reference);
    }
    void setCullMode(platform::CullMode mode) override {
        note("cull " + std::to_string(static_cast<int>(mode)));
        device_->setCullMode(mode);
    }
    void setTexture(std::shared_ptr<const platform::TextureSurface> texture) override {
        // A null texture writes unbind, which lets tests see draws made with no texture.
        note(texture ? "bind" : "unbind");
        device_->setTexture(std::move(texture));
    }
    void setTextureAddress(platform::TextureAddress address) override {
        note(address == platform::TextureAddress::Wrap ? "address wrap" : "address clamp");
        device_->setTextureAddress(address);
    }
    void drawTriangleList(std::span<const platform::D3DLVERTEX> vertices) override {
        // Writes the vertex count, not the triangle count, so six vertices appear as "triangles
        // 6".
        note("triangles " + std::to_string(vertices.size()));
        device_->drawTriangleList(vertices);
    }
    void drawTriangleFan(std::span<const platform::D3DTLVERTEX> vertices) override {
        note("fan " + std::to_string(vertices.size()));
        device_->drawTriangleFan(vertices);
    }

    // Public so a test can switch it on after construction; setViewport checks it on each call.
    bool refuseViewport = false;

private:
    void note(std::string entry) { journal_.push_back(std::move(entry)); }

    std::unique_ptr<platform::Device3D> device_;
    DeviceJournal& journal_;
};

}  // namespace render3d::test
