// The 3D part of a frame through the application shell and the real display: the view from the
// camera, what the script draws at once, and the scene's passes of screen pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <sstream>
#include <vector>

#include "app/game_main.h"
#include "app/runtime_subsystems.h"
#include "platform/headless_backend.h"
#include "platform/video/image.h"
#include "render3d/gx_d3d.h"
#include "render3d/math/matrices.h"
#include "tests/app/recording_subsystems.h"
#include "tests/support/golden_image.h"

namespace render3d {
namespace {

constexpr float kHalfRoot2 = 0.70710678f;

// A game whose start, ticks and own scene drawing are the test's, run by the real shell and
// display; it notes the view matrix of every drawn frame.
class SceneGame final : public engine::Game {
public:
    explicit SceneGame(engine::GameShell& shell) : shell_(shell), world_(worldJournal_) {}

    void gameStart() override { run(atStart); }
    void logicTick() override { run(everyTick); }
    // What a script's onDraw would draw at once comes before the scene's passes.
    void drawScene() override {
        run(atDraw);
        shell_.drawScenePasses(world_);
        run(afterPasses);
    }

    std::function<void()> atStart, everyTick, atDraw, afterPasses;

private:
    static void run(const std::function<void()>& step) {
        if (step) step();
    }
    engine::GameShell& shell_;
    testing_support::Journal worldJournal_;
    testing_support::RecordingWorld world_;
};

class FrameTest : public ::testing::Test {
protected:
    FrameTest() {
        std::string error;
        backend = std::make_unique<platform::HeadlessBackend>(std::make_unique<platform::VirtualClock>(),
                                                              *platform::parseScriptedInput("", error), boxes);
        app::Subsystems subsystems = app::runtimeSubsystems(*backend);
        subsystems.makeGame = [this](engine::GameShell& shell) {
            auto made = std::make_unique<SceneGame>(shell);
            game = made.get();
            return made;
        };
        main = std::make_unique<app::GAME_MAIN>(*backend, subsystems);
        main->title = "test";
        main->className = "test";
        main->width = 320;
        main->height = 240;
        game->afterPasses = [this] { views.push_back({main->ticksRun, main->viewMatrix}); };
    }

    GX_D3D& d3d() { return static_cast<GX_D3D&>(*main->display); }

    std::ostringstream boxes;
    std::unique_ptr<platform::HeadlessBackend> backend;
    SceneGame* game = nullptr;
    std::unique_ptr<app::GAME_MAIN> main;
    struct View {
        std::uint32_t ticksRun;
        D3DMATRIX matrix;
    };
    std::vector<View> views;
};

bool sameMatrix(const D3DMATRIX& a, const D3DMATRIX& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(FrameTest, CameraWithoutADirectionKeepsThePreviousView) {
    game->everyTick = [this] {
        main->setCameraIti(0, 2, -5);
        if (main->ticksRun == 0) {
            main->setCameraSiten(0, 0, 0);
        } else {
            main->setCameraSiten(0, 2, -5);  // on the eye: no direction to look in
        }
    };
    main->tickLimit = 3;
    main->run();

    D3DMATRIX built;
    ASSERT_EQ(buildLookAtMatrix(built, {0, 2, -5}, {0, 0, 0}, {0, 1, 0}), kStatusOk);
    int before = 0, after = 0;
    for (const View& view : views) {
        if (view.ticksRun == 0) {
            ++before;
            EXPECT_TRUE(sameMatrix(view.matrix, identityMatrix())) << "no look-at has succeeded yet";
        } else {
            ++after;
            EXPECT_TRUE(sameMatrix(view.matrix, built)) << "after tick " << view.ticksRun;
        }
    }
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 2);
}

// The scene's passes, in the order the display and the world are asked for them: first pictures
// without depth, the depth-tested passes (the world's objects and boards of effect type 0), the
// boards without depth, then added to the picture, then everything drawn over the scene, and the
// queues emptied.
TEST_F(FrameTest, ScenePassesComeInOrder) {
    testing_support::Journal journal;
    app::GAME_MAIN recorded(*backend, testing_support::recordingSubsystems(journal, *backend));
    recorded.tickLimit = 1;
    recorded.run();

    const auto frame = std::find(journal.begin(), journal.end(), "display.depthTest off");
    ASSERT_NE(frame, journal.end());
    const std::vector<std::string> expected = {
        "display.depthTest off", "display.pictures 0",    "display.depthTest on", "world.objects",
        "world.boards 0",        "display.depthTest off", "world.boards 1",       "display.blend additive",
        "world.boards 2",        "display.blend alpha",   "display.pictures 1",   "display.depthTest on",
        "display.clearPictures", "world.clearDrawLists",  "display.present",
    };
    ASSERT_GE(journal.end() - frame, static_cast<std::ptrdiff_t>(expected.size()));
    EXPECT_EQ(std::vector<std::string>(frame, frame + expected.size()), expected);
}

// A tilted quad textured with the quadrants, lit like the field; a picture with an alpha companion
// queued first lies over it; a turned, half-transparent picture queued last lies over both.
TEST_F(FrameTest, SceneMatchesGolden) {
    std::int32_t meshTexture = -1;
    game->atStart = [this, &meshTexture] {
        GX_D3D& d3d = this->d3d();
        d3d.setAlphaFlag(true);
        d3d.applyAlphaState();
        d3d.lightVector = {0, kHalfRoot2, kHalfRoot2};
        ASSERT_TRUE(d3d.textureSlots().loadTexture(0, "textures\\quadrants.bmp"));
        ASSERT_TRUE(d3d.textureSlots().loadTexture(1, "textures\\leaf.bmp"));
        d3d.setTextureFolder("");
        meshTexture = d3d.findOrLoadTexture("textures\\quadrants.bmp");
        main->setCameraIti(0, 0, -5);
        main->setCameraSiten(0, 0, 0);
    };
    game->atDraw = [this, &meshTexture] {
        GX_D3D& d3d = this->d3d();
        std::vector<platform::D3DLVERTEX> vertices = {
            {-1, 0.5f, 1.5f, 0, 0, 0, 0, 0}, {1, 0.5f, 1.5f, 0, 0, 0, 2, 0},   {1, -0.7f, -0.5f, 0, 0, 0, 2, 1},
            {-1, 0.5f, 1.5f, 0, 0, 0, 0, 0}, {1, -0.7f, -0.5f, 0, 0, 0, 2, 1}, {-1, -0.7f, -0.5f, 0, 0, 0, 0, 1},
        };
        const std::vector<D3DVECTOR> normals = {{0, 1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 1, 0}, {0, 0, -1}, {0, 0, -1}};
        d3d.drawLitMesh(meshTexture, vertices, normals);
        d3d.pictureQueue().drawTextureFirst(1, 40, 30, 64, 64, 0, 0, 0, 4, 4, 1, 1, 1, 1, 0, 0);
        d3d.pictureQueue().drawTextureLast(0, 180, 150, 120, 60, 30, 0, 0, 4, 2, 1, 1, 1, 0.6f, 0.5f, 0.5f);
    };
    main->tickLimit = 1;
    main->run();

    EXPECT_EQ(boxes.str(), "");
    ASSERT_NE(backend->lastPresented(), nullptr);
    testing_support::expectMatchesGolden(platform::imageFromSurface(*backend->lastPresented()),
                                         "golden/scene_frame.png", 2);
}

}  // namespace
}  // namespace render3d
