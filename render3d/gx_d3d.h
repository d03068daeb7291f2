#pragma once

// GX_D3D: the display the application creates. It is the 2D display GX_DD, with the 3D device
// drawing into its back buffer, and it is what the application shell draws through (the shell's
// DisplayDevice operations map onto GX_DD's).
//
// No 3D device is made yet: the display reports none, and the depth, scene, view and projection
// calls do nothing, as they do for a display without a device; no texture can be loaded.

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/subsystems.h"
#include "display/gx_dd.h"
#include "platform/backend.h"

namespace render3d {

class GX_D3D final : public display::GX_DD, public app::DisplayDevice {
public:
    explicit GX_D3D(platform::Backend& backend) : GX_DD(backend) {}

    // The shell's view of the 2D display.
    void prepare(int depth) override { GX_DD::prepare(static_cast<std::uint8_t>(depth)); }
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
    using GX_DD::putText;
    void putText(std::int32_t target, const app::TextRect& rect, std::string_view text, std::uint32_t colour) override {
        GX_DD::putText(target, {rect.left, rect.top, rect.right, rect.bottom}, text, colour);
    }
    void showError(std::string_view text, std::string_view caption) override { GX_DD::showError(text, caption); }

    // The 3D device.
    bool hasDevice3D() const override { return false; }
    void setAlphaFlag(bool flag) override { alphaFlag = flag; }
    void applyAlphaState() override {}
    void setProjection(float, float, float, float) override {}
    bool hasDepthBuffer() const override { return false; }
    void clearDepth() override {}
    void beginScene() override {}
    void endScene() override {}
    void setView(const app::Vector3&, const app::Vector3&, const app::Vector3&) override {}
    std::int32_t findOrLoadTexture(std::string_view) override { return -1; }
    void setRampTexture(std::int32_t texture) override { rampTexture = texture; }

    // Chooses the blend state of applyAlphaState.
    bool alphaFlag = true;
    // The texture record of "system\texure\fill.bmp"; -1 for none.
    std::int32_t rampTexture = -1;
};

}  // namespace render3d
