/*
 * Test doubles for every subsystem the shell makes, each appending a short text entry to one
 * shared journal so tests can compare the order of start-up, frames and shutdown.
 * recordingSubsystems bundles their factories. The display also passes error boxes on to the
 * backend, and the input sampler waits on the backend's clock.
 */
#pragma once
// Subsystems that write what the shell asks of them into one shared journal, so tests can check
// the order of start-up, frames and shutdown. The game draws the scene passes and nothing else
// until a test brings its own.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/subsystems.h"
#include "platform/backend.h"

namespace testing_support {

using Journal = std::vector<std::string>;

// starts decides what createDisplay and okFlag report, so a test can make the display fail to
// start while createDisplay is still journalled.
class RecordingDisplay final : public engine::DisplayDevice {
public:
    RecordingDisplay(Journal& journal, platform::Backend& backend, bool starts)
        : journal_(journal), backend_(backend), starts_(starts) {}

    void prepare(int colourDepth) override { note("display.prepare " + std::to_string(colourDepth)); }
    // The window is kept so that showError can hand it to the message box later; until then it is
    // null and windowed() reports true. Example entry: windowed 320 by 240 gives "display.window
    // windowed 320x240".
    void setWindow(platform::Window* window, bool windowed, int32_t width, int32_t height) override {
        window_ = window;
        windowed_ = windowed;
        note("display.window " + std::string(windowed ? "windowed " : "full-screen ") + std::to_string(width) + "x" +
             std::to_string(height));
    }
    // The comma operator journals first and then yields starts_.
    bool createDisplay() override { return note("display.create"), starts_; }
    bool okFlag() const override { return starts_; }
    bool windowed() const override { return windowed_; }
    void flipToGdi() override { note("display.flipToGdi"); }
    bool beginFrame() override { return note("display.beginFrame"), true; }
    void present(bool) override { note("display.present"); }
    std::optional<platform::Image> presentedFrame() const override { return std::nullopt; }
    void setFont(int32_t height, int32_t width, int32_t weight) override {
        note("display.font " + std::to_string(height));
        if (textJournal) {
            textJournal->push_back("font " + std::to_string(height) + " " + std::to_string(width) + " " +
                                   std::to_string(weight));
        }
    }
    // The main journal keeps only the rectangle's top-left corner and the text; for example left
    // 10, top 20 and "Hi" give "display.text 10,20 Hi". The text journal also gets the target, the
    // whole rectangle and the colour as eight hex digits.
    void putText(int32_t target, const platform::Rect& rect, std::string_view text, uint32_t colour) override {
        note("display.text " + std::to_string(rect.left) + "," + std::to_string(rect.top) + " " + std::string(text));
        if (textJournal) {
            char detail[80];
            std::snprintf(detail, sizeof detail, "text %d (%d,%d,%d,%d) %08X ", target, rect.left, rect.top, rect.right,
                          rect.bottom, colour);
            textJournal->push_back(detail + std::string(text));
        }
    }
    // Error boxes go to the backend, caption first, and not to the journal. Tests therefore see
    // them in the backend's message-box stream.
    void showError(std::string_view text, std::string_view caption) override {
        backend_.showMessageBox(window_, caption, text);
    }
    bool hasDevice3D() const override { return true; }
    void setAlphaFlag(bool) override {}
    void applyAlphaState() override {}
    void setProjection(float, float, float, float) override { note("display.projection"); }
    bool hasDepthBuffer() const override { return true; }
    void clearDepth() override {}
    void beginScene() override {}
    void endScene() override {}
    void setView(const platform::D3DMATRIX&) override {}
    void setDepthTest(bool enabled) override { note(enabled ? "display.depthTest on" : "display.depthTest off"); }
    void setAdditiveBlend(bool additive) override { note(additive ? "display.blend additive" : "display.blend alpha"); }
    void drawPictures(int32_t last) override { note("display.pictures " + std::to_string(last)); }
    void clearPictureQueue() override { note("display.clearPictures"); }
    void setTextureFolder(std::string_view folder) override { note("display.textureFolder " + std::string(folder)); }
    // Every name gets slot 0 once it is journalled.
    int32_t findOrLoadTexture(std::string_view name) override {
        return note("display.texture " + std::string(name)), 0;
    }
    void setRampTexture(int32_t) override {}
    void setLightVector(const platform::D3DVECTOR&) override {}
    bool loadTexture(int32_t slot, std::string_view name) override {
        return note("display.loadTexture " + std::to_string(slot) + " " + std::string(name)), true;
    }
    void unloadTexture(int32_t slot) override { note("display.unloadTexture " + std::to_string(slot)); }
    void clearTextureSlots() override { note("display.clearTextureSlots"); }
    void drawTextureFirst(const Picture& picture) override {
        note("display.pictureFirst " + std::to_string(picture.slot));
    }
    void drawTextureLast(const Picture& picture) override {
        note("display.pictureLast " + std::to_string(picture.slot));
    }

    // Tests of text drawing name a journal of their own for all of setFont's and putText's
    // arguments: "font HEIGHT WIDTH WEIGHT" and "text TARGET (LEFT,TOP,RIGHT,BOTTOM) 00BBGGRR TEXT".
    Journal* textJournal = nullptr;

private:
    // const still appends because journal_ is a reference, and const does not reach the vector it
    // refers to.
    void note(std::string entry) const { journal_.push_back(std::move(entry)); }
    Journal& journal_;
    platform::Backend& backend_;
    platform::Window* window_ = nullptr;
    bool starts_;
    bool windowed_ = true;
};

class RecordingSound final : public engine::SoundDevice {
public:
    explicit RecordingSound(Journal& journal) : journal_(journal) {}
    void initialise() override { journal_.push_back("sound.initialise"); }
    void setWaveFolder(std::string_view folder) override { journal_.push_back("sound.folder " + std::string(folder)); }
    // Loading always reports -1, and no wave call after setWaveFolder leaves a journal entry.
    int32_t loadWave(std::string_view) override { return -1; }
    void unloadWave(int32_t) override {}
    void playWave(int32_t) override {}
    void stopWave(int32_t) override {}

private:
    Journal& journal_;
};

// Plays from the start, so the end of the main loop has music to stop.
class RecordingMusic final : public engine::MusicDevice {
public:
    explicit RecordingMusic(Journal& journal) : journal_(journal) {}
    // Always succeeds, journalling only the folder; the sound device and the error string are left
    // untouched.
    bool initialise(engine::SoundDevice&, std::string_view folder, std::string&) override {
        journal_.push_back("music.initialise " + std::string(folder));
        return true;
    }
    void tick() override {}
    bool playing() const override { return playing_; }
    void stop() override {
        playing_ = false;
        journal_.push_back("music.stop");
    }
    bool loadMidi(std::string_view) override { return false; }
    void unloadMidi() override {}
    void playMidi(int32_t) override {}
    void stopMidi() override {}
    void setMidiValume(int32_t) override {}

private:
    Journal& journal_;
    // Starts true and becomes false only through stop, which is also the one call that journals.
    bool playing_ = true;
};

class RecordingInput final : public engine::InputSampler {
public:
    RecordingInput(Journal& journal, platform::Clock& clock) : journal_(journal), clock_(clock) {}
    // Returns only once running() yields false, checking it after each 100 ms sleep on the
    // backend's clock.
    void samplingLoop(std::mutex&, const std::function<bool()>& running) override {
        while (running()) clock_.sleepMs(100);
    }
    void readAssignments() override { journal_.push_back("input.readAssignments"); }
    void resetRing() override { journal_.push_back("input.resetRing"); }
    void setPaused(bool) override {}
    void beginTicks() override {}
    void takeTickState() override {}
    void advanceReadPosition(uint32_t) override {}
    void endTicks() override {}
    // A default TickState every tick, so the game never sees any input.
    engine::TickState tickState() const override { return {}; }

private:
    Journal& journal_;
    platform::Clock& clock_;
};

// A game world that notes where the shell draws it.
class RecordingWorld final : public engine::WorldPasses {
public:
    explicit RecordingWorld(Journal& journal) : journal_(journal) {}
    void drawObjectPasses(const platform::D3DVECTOR&) override { journal_.push_back("world.objects"); }
    void drawBoards(std::int32_t list, const platform::D3DVECTOR&) override {
        journal_.push_back("world.boards " + std::to_string(list));
    }
    void clearDrawLists() override { journal_.push_back("world.clearDrawLists"); }

private:
    Journal& journal_;
};

// A game that draws only the engine's own scene passes, with a recording world.
class PassesOnlyGame final : public engine::Game {
public:
    PassesOnlyGame(engine::GameShell& shell, Journal& journal) : shell_(shell), world_(journal) {}
    // The world's own entries then show where the shell's scene passes draw the world.
    void drawScene() override { shell_.drawScenePasses(world_); }

private:
    engine::GameShell& shell_;
    RecordingWorld world_;
};

// The lambdas hold journal and backend by reference, so both must outlive the returned Subsystems
// and everything it makes. displayStarts is copied, so every display made from this bundle starts,
// or fails to start, alike.
inline app::Subsystems recordingSubsystems(Journal& journal, platform::Backend& backend, bool displayStarts = true) {
    return {
        [&journal, &backend, displayStarts] {
            return std::make_unique<RecordingDisplay>(journal, backend, displayStarts);
        },
        [&journal] { return std::make_unique<RecordingSound>(journal); },
        [&journal] { return std::make_unique<RecordingMusic>(journal); },
        [&journal, &backend](engine::PadReader, bool) {
            // "input.start" is journalled when the sampler is made; the pad reader and the flag
            // are ignored.
            journal.push_back("input.start");
            return std::make_unique<RecordingInput>(journal, backend.clock());
        },
        [&journal](engine::GameShell& shell) { return std::make_unique<PassesOnlyGame>(shell, journal); },
    };
}

}  // namespace testing_support
