#pragma once
// A GX_D3D on a headless window whose 3D device is the software device behind a RecordingDevice:
// what is drawn lands in the back buffer, and every device call in the journal.

#include <memory>
#include <sstream>
#include <string>

#include "platform/headless_backend.h"
#include "render3d/gx_d3d.h"
#include "tests/render3d/recording_device.h"

namespace render3d::test {

struct Headless3DDisplay {
    explicit Headless3DDisplay(int width = 64, int height = 48) {
        std::string error;
        backend = std::make_unique<platform::HeadlessBackend>(std::make_unique<platform::VirtualClock>(),
                                                              *platform::parseScriptedInput("", error), boxes);
        window = backend->createWindow({});
        display =
            std::make_unique<GX_D3D>(*backend, [this](platform::DeviceType, const platform::RenderTarget& target) {
                return std::make_unique<RecordingDevice>(
                    platform::createDevice3D(platform::DeviceType::RgbEmulation, target), journal);
            });
        display->prepare(32);
        display->setWindow(window.get(), true, width, height);
        created = display->createDisplay();
    }

    std::ostringstream boxes;  // the message boxes shown
    std::unique_ptr<platform::HeadlessBackend> backend;
    std::unique_ptr<platform::Window> window;
    DeviceJournal journal;
    std::unique_ptr<GX_D3D> display;
    bool created = false;
};

}  // namespace render3d::test
