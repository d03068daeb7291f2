#pragma once
// Subsystems that do nothing, for the parts of the runtime that are not built yet: the shell runs
// its whole start-up, frame loop and shutdown against them. The display starts, draws nothing and
// lets every frame be drawn; music never plays; the input sampler only waits for the run to end.

#include "app/subsystems.h"
#include "platform/backend.h"

namespace app {

class EmptyDisplay final : public DisplayDevice {
public:
    explicit EmptyDisplay(platform::Backend& backend) : backend_(backend) {}

    void prepare(int) override {}
    void setWindow(platform::Window* window, bool windowed, int32_t, int32_t) override {
        window_ = window;
        windowed_ = windowed;
    }
    bool createDisplay() override { return true; }
    bool okFlag() const override { return true; }
    bool windowed() const override { return windowed_; }
    void flipToGdi() override {}
    bool beginFrame() override { return true; }
    void present(bool) override {}
    void setFont(int32_t, int32_t, int32_t) override {}
    void putText(int32_t, const TextRect&, std::string_view, uint32_t) override {}
    void showError(std::string_view text, std::string_view caption) override {
        backend_.showMessageBox(window_, caption, text);
    }
    bool hasDevice3D() const override { return false; }
    void setAlphaFlag(bool) override {}
    void applyAlphaState() override {}
    void setProjection(float, float, float, float) override {}
    bool hasDepthBuffer() const override { return false; }
    void clearDepth() override {}
    void beginScene() override {}
    void endScene() override {}
    void setView(const Vector3&, const Vector3&, const Vector3&) override {}
    int32_t findOrLoadTexture(std::string_view) override { return -1; }
    void setRampTexture(int32_t) override {}

private:
    platform::Backend& backend_;
    platform::Window* window_ = nullptr;
    bool windowed_ = true;
};

class EmptySound final : public SoundDevice {
public:
    void initialise() override {}
    void setWaveFolder(std::string_view) override {}
};

class EmptyMusic final : public MusicDevice {
public:
    bool initialise(SoundDevice&, std::string_view, std::string&) override { return true; }
    void tick() override {}
    bool playing() const override { return false; }
    void stop() override {}
};

class EmptyInput final : public InputSampler {
public:
    explicit EmptyInput(platform::Clock& clock) : clock_(clock) {}

    void samplingLoop(const std::function<bool()>& running) override {
        while (running()) clock_.sleepMs(100);
    }
    void readAssignments() override {}
    void resetRing(uint32_t) override {}
    void setPaused(bool) override {}
    void beginTicks() override {}
    void takeTickState() override {}
    void advanceReadPosition(uint32_t) override {}
    void endTicks() override {}

private:
    platform::Clock& clock_;
};

// The subsystems a run gets while the real ones are not built.
Subsystems emptySubsystems(platform::Backend& backend);

}  // namespace app
