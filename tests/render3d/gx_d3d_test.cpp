/*
 * Tests GX_D3D, the 3D display, on a headless backend. Each call to display builds a fresh
 * backend, window and GX_D3D. Its device factory returns RecordingDevices that wrap the software
 * emulation device, so every device call lands in journal as a string and every message box lands
 * in boxes. Tests then drive createDisplay, texture loading, selectTexture and the mesh helpers.
 * They compare the journal with expected entries, and they check the vertex colours and texture
 * coordinates that drawMesh and drawLitMesh write. The answering list and refuseViewport let a
 * test make device creation or viewport set-up fail.
 */
#include "render3d/gx_d3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <vector>

#include "platform/headless_backend.h"
#include "render3d/math/matrices.h"
#include "tests/render3d/recording_device.h"
#include "tests/render3d/texture_test_support.h"
#include "tests/support/game_folder.h"

namespace render3d {
namespace {

using platform::BlendFactor;
using platform::D3DLVERTEX;
using platform::DeviceType;
using test::blendEntry;

// The size each window is set to; the set-up test expects the viewport to match it.
constexpr int kWidth = 64, kHeight = 48;
constexpr float kHalfRoot2 = 0.70710678f;

// A headless window in a fresh game folder, and a GX_D3D on it whose devices are the software device
// behind a RecordingDevice, made only for the device types the test lets answer.
class GxD3dTest : public ::testing::Test {
protected:
    // depth goes to prepare before the window is attached; answering lists the device types the
    // factory will build, and any other requested type gets nullptr.
    GX_D3D& display(int depth = 16, std::vector<DeviceType> answering = {DeviceType::RgbEmulation}) {
        display_.reset();  // the previous display goes before its window and backend
        // The old window is released before the backend that made it is replaced.
        window_.reset();
        std::string error;
        backend_ = std::make_unique<platform::HeadlessBackend>(std::make_unique<platform::VirtualClock>(),
                                                               *platform::parseScriptedInput("", error), boxes);
        window_ = backend_->createWindow({});
        // answering is captured by value because devices are made later, when the test calls
        // createDisplay after display has returned; refuseViewport is copied when each device is
        // made, so a test must set it before that.
        auto makeDevice = [this, answering](
                              DeviceType type,
                              const platform::RenderTarget& target) -> std::unique_ptr<platform::Device3D> {
            if (std::find(answering.begin(), answering.end(), type) == answering.end()) return nullptr;
            auto made = std::make_unique<test::RecordingDevice>(
                platform::createDevice3D(DeviceType::RgbEmulation, target), journal);
            made->refuseViewport = refuseViewport;
            return made;
        };
        display_ = std::make_unique<GX_D3D>(*backend_, makeDevice);
        display_->prepare(depth);
        display_->setWindow(window_.get(), true, kWidth, kHeight);
        return *display_;
    }

    // A display made with a 4 × 1 texture "a.bmp" loaded; the journal starts after that.
    GX_D3D& displayWithTexture(std::int32_t& index) {
        folder.write("a.bmp", test::plainPicture(0x336699));
        GX_D3D& d3d = display();
        EXPECT_TRUE(d3d.createDisplay());
        // An empty folder makes the name resolve in the game folder itself, rather than under the
        // default "Tex\\" prefix.
        d3d.setTextureFolder("");
        index = d3d.findOrLoadTexture("a.bmp");
        EXPECT_GE(index, 0);
        // Clearing here keeps set-up and texture-load traffic out of each test's expected journal.
        journal.clear();
        return d3d;
    }

    platform::HeadlessBackend& backend() { return *backend_; }

    testing_support::GameFolder folder;
    std::ostringstream boxes;
    test::DeviceJournal journal;
    bool refuseViewport = false;

private:
    std::unique_ptr<platform::HeadlessBackend> backend_;
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<GX_D3D> display_;
};

TEST_F(GxD3dTest, ConstructionValues) {
    GX_D3D& d3d = display();
    // Before createDisplay the name is a placeholder and no device exists; -1 means no current
    // texture and no ramp texture.
    EXPECT_STREQ(d3d.deviceName.data(), "NoDevice...");
    EXPECT_FALSE(d3d.softwareDevice);
    EXPECT_FALSE(d3d.hasDevice3D());
    EXPECT_FALSE(d3d.hasDepthBuffer());
    EXPECT_EQ(d3d.currentTexture(), -1);
    EXPECT_EQ(d3d.rampTexture, -1);
    EXPECT_EQ(d3d.textureTable().textureFolder(), "Tex\\");
}

TEST_F(GxD3dTest, SetUpChoosesTheEmulationDeviceAndSetsTheFixedStatesInOrder) {
    GX_D3D& d3d = display();
    ASSERT_TRUE(d3d.createDisplay());
    EXPECT_TRUE(d3d.okFlag());
    EXPECT_STREQ(d3d.deviceName.data(), "HEL");
    EXPECT_TRUE(d3d.softwareDevice);
    EXPECT_TRUE(d3d.hasDepthBuffer());
    EXPECT_EQ(d3d.viewport.width, static_cast<std::uint32_t>(kWidth));
    EXPECT_EQ(d3d.viewport.height, static_cast<std::uint32_t>(kHeight));
    EXPECT_EQ(d3d.viewport.maxZ, 1.0f);
    // Set-up order: viewport, depth test, wrap addressing, blending on with the One/Zero pair that
    // passes the source colour through unchanged, then the projection transform.
    const test::DeviceJournal expected = {
        "viewport 64x48",
        "depthTest on",
        "address wrap",
        "alphaBlend on",
        blendEntry(BlendFactor::One, BlendFactor::Zero),
        "transform projection",
    };
    EXPECT_EQ(journal, expected) << "the alpha test is left to applyAlphaState";
    EXPECT_EQ(boxes.str(), "");
}

TEST_F(GxD3dTest, TheBestDeviceTypeThatAnswersIsChosen) {
    const struct {
        std::vector<DeviceType> answering;
        const char* name;
        bool software;
    } cases[] = {
        {{DeviceType::TnLHal, DeviceType::Hal, DeviceType::MmxEmulation, DeviceType::RgbEmulation}, "TnLHal", false},
        {{DeviceType::Hal, DeviceType::MmxEmulation, DeviceType::RgbEmulation}, "Hal", false},
        {{DeviceType::MmxEmulation, DeviceType::RgbEmulation}, "MMX", true},
        {{DeviceType::RgbEmulation}, "HEL", true},
    };
    // Cases go from most to least capable; the first type in this order that answers is chosen,
    // and only the two emulation types count as software.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GX_D3D& d3d = display(16, c.answering);
        ASSERT_TRUE(d3d.createDisplay());
        EXPECT_STREQ(d3d.deviceName.data(), c.name);
        EXPECT_EQ(d3d.softwareDevice, c.software);
    }
}

TEST_F(GxD3dTest, TextureFormatsFollowTheDisplayDepth) {
    const struct {
        int depth;
        std::optional<platform::PixelFormat> format;
    } cases[] = {{16, platform::kArgb4444}, {32, platform::kArgb8888}, {24, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        GX_D3D& d3d = display(c.depth);
        ASSERT_TRUE(d3d.createDisplay());
        EXPECT_EQ(d3d.textureFormat, c.format);
        EXPECT_EQ(d3d.palettedTextureFormat, std::nullopt) << "the software device has no 8-bit texture format";
    }
}

TEST_F(GxD3dTest, SetUpFailuresLeaveTheDisplayUnusable) {
    const struct {
        const char* what;
        std::vector<DeviceType> answering;
        bool viewportRefused;
        const char* boxes;
    } cases[] = {
        {"no device type", {}, false, "message box: DirectDrawの生成ミス: 生成に失敗しました。\n"},
        {"viewport refused",
         {DeviceType::RgbEmulation},
         true,
         "message box: エラー: Viewが取得できませんでした。\nmessage box: DirectDrawの生成ミス: "
         "生成に失敗しました。\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // boxes is emptied for each case, so the expected text covers only this attempt.
        boxes.str("");
        refuseViewport = c.viewportRefused;
        GX_D3D& d3d = display(16, c.answering);
        EXPECT_FALSE(d3d.createDisplay());
        EXPECT_FALSE(d3d.okFlag());
        EXPECT_EQ(boxes.str(), c.boxes);
        // After a failed set-up, beginFrame refuses too.
        EXPECT_FALSE(d3d.beginFrame());
    }
}

TEST_F(GxD3dTest, DeviceNeedsTheBackBuffer) {
    GX_D3D& d3d = display();
    // Calling createDevice3D alone, before createDisplay, has no back buffer to use, so it fails
    // and shows a message box.
    EXPECT_FALSE(d3d.createDevice3D());
    EXPECT_FALSE(d3d.okFlag());
    EXPECT_EQ(boxes.str(), "message box: エラー: Direct3Dが取得できませんでした。\n");
}

TEST_F(GxD3dTest, AlphaStateFollowsTheFlag) {
    GX_D3D& d3d = display();
    ASSERT_TRUE(d3d.createDisplay());
    journal.clear();
    // The flag starts true, so this first call turns blending and the alpha test on with the
    // source-alpha pair; after setting it false, both go off and One/Zero comes back.
    d3d.applyAlphaState();
    d3d.setAlphaFlag(false);
    d3d.applyAlphaState();
    const test::DeviceJournal expected = {
        "alphaBlend on",  "alphaTest on",  blendEntry(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha),
        "alphaBlend off", "alphaTest off", blendEntry(BlendFactor::One, BlendFactor::Zero),
    };
    EXPECT_EQ(journal, expected);
}

TEST_F(GxD3dTest, SelectingTheBoundTextureAgainDoesNotRebindIt) {
    std::int32_t a = -1;
    GX_D3D& d3d = displayWithTexture(a);
    d3d.setTextureFolder("");
    folder.write("b.bmp", test::plainPicture(0x996633));
    const std::int32_t b = d3d.findOrLoadTexture("b.bmp");
    ASSERT_GE(b, 0);
    journal.clear();

    const struct {
        std::int32_t select;
        std::int32_t current;
    } steps[] = {{a, a}, {a, a}, {b, b}, {-1, -1}, {-1, -1}, {a, a}};
    for (const auto& step : steps) {
        d3d.selectTexture(step.select);
        EXPECT_EQ(d3d.currentTexture(), step.current);
    }
    const test::DeviceJournal expected = {"bind", "unbind", "bind", "unbind", "bind"};
    EXPECT_EQ(journal, expected);
}

// Two triangles facing the camera, every vertex with the same normal.
struct Mesh {
    std::vector<D3DLVERTEX> vertices;
    std::vector<D3DVECTOR> normals;

    explicit Mesh(std::vector<D3DVECTOR> positions, D3DVECTOR normal = {0, 1, 0}) {
        for (const D3DVECTOR& p : positions) {
            // Every vertex starts with colour 0x80112233 and texture coordinates (0.25, 0.75), so
            // any rewrite by drawMesh shows up.
            vertices.push_back({p.x, p.y, p.z, 0, 0x80112233, 0, 0.25f, 0.75f});
            normals.push_back(normal);
        }
    }
};

// Comparing bytes catches a change to any field, colour and texture coordinates included, without
// needing an equality operator for D3DLVERTEX.
bool sameBytes(const std::vector<D3DLVERTEX>& a, const std::vector<D3DLVERTEX>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(D3DLVERTEX)) == 0;
}

TEST_F(GxD3dTest, MeshWithAnyOtherTextureIsDrawnAsItIs) {
    std::int32_t texture = -1;
    GX_D3D& d3d = displayWithTexture(texture);
    // With rampTexture at -1, neither the loaded texture nor -1 counts as a ramp, so both draws
    // must leave the vertices byte for byte as they were.
    d3d.rampTexture = -1;  // a game without its fill texture: untextured meshes are not ramp shaded
    for (const std::int32_t drawnWith : {texture, -1}) {
        Mesh mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        const Mesh before = mesh;
        d3d.drawMesh(drawnWith, mesh.vertices, mesh.normals);
        EXPECT_TRUE(sameBytes(mesh.vertices, before.vertices)) << drawnWith;
    }
    EXPECT_EQ(journal.back(), "triangles 3");
}

TEST_F(GxD3dTest, RampTextureShadesByDistanceAndFacingThenRestoresTheBlend) {
    std::int32_t ramp = -1;
    GX_D3D& d3d = displayWithTexture(ramp);
    d3d.rampTexture = ramp;
    d3d.lightVector = {0, 5, 0};  // a point for the ramp; light range 10, diffuse 0.75, ambient 0.25
    d3d.selectTexture(ramp);

    // _42 is the y translation of the world matrix, so the origin is lifted to y = 4, which is 1
    // away from the light at y = 5.
    D3DMATRIX raised = identityMatrix();
    raised._42 = 4;
    const struct {
        const char* what;
        D3DVECTOR position, normal;
        const D3DMATRIX* world;
        float tv;
    } cases[] = {
        // 5 away: (1 − 0.5) × 0.75 × 1 + 0.25 = 0.625.
        {"half the range away, facing", {0, 0, 0}, {0, 1, 0}, nullptr, 0.375f},
        // The world matrix moves the vertex to 1 away: 0.9 × 0.75 + 0.25.
        {"moved by the world", {0, 0, 0}, {0, 1, 0}, &raised, 1 - 0.925f},
        {"beyond the range", {0, -20, 0}, {0, 1, 0}, nullptr, 0.75f},
        {"facing away", {0, 0, 0}, {0, -1, 0}, nullptr, 0.75f},
        // A vertex on the light has no direction to it: ambient only.
        {"on the light", {0, 5, 0}, {0, 1, 0}, nullptr, 0.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh mesh({c.position, c.position, c.position}, c.normal);
        journal.clear();
        d3d.drawMesh(ramp, mesh.vertices, mesh.normals, c.world);
        for (const D3DLVERTEX& v : mesh.vertices) {
            // Ramp shading fixes tu at 0.5, sets the colour to opaque white and stores 1 − level
            // in tv; for example, level 0.625 gives tv 0.375, and ambient-only 0.25 gives 0.75.
            EXPECT_EQ(v.tu, 0.5f);
            EXPECT_NEAR(v.tv, c.tv, 1e-6f);
            EXPECT_EQ(v.color, 0xFFFFFFFFu);
        }
        // The Zero/SourceColor blend multiplies the frame by the ramp texel, and clamp addressing
        // keeps tv inside the ramp; after the triangles both are undone, and the blend returns to
        // source alpha.
        const test::DeviceJournal expected = {
            blendEntry(BlendFactor::Zero, BlendFactor::SourceColor),
            "address clamp",
            "transform world",
            "triangles 3",
            "address wrap",
            blendEntry(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha),
        };
        EXPECT_EQ(journal, expected);
    }
}

TEST_F(GxD3dTest, LitMeshTakesItsColourFromTheLightDirection) {
    GX_D3D& d3d = display();
    ASSERT_TRUE(d3d.createDisplay());
    d3d.lightVector = {0, kHalfRoot2, kHalfRoot2};  // as the game start sets it
    const struct {
        const char* what;
        D3DVECTOR normal;
        float alpha;
        std::uint32_t colour;
    } cases[] = {
        {"up: 0.75 / √2 + 0.25", {0, 1, 0}, 1.0f, 0xFFC6C6C6},
        {"away: ambient only", {0, -1, 0}, 1.0f, 0xFF3F3F3F},
        {"alpha of the override colour", {0, 1, 0}, 0.5f, 0x7FC6C6C6},
    };
    // Each channel is level × 255, truncated: 0.75 / √2 + 0.25 ≈ 0.780 gives 198 (0xC6), ambient
    // 0.25 gives 63 (0x3F), and alpha 0.5 gives 127 (0x7F).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // overrideColour's alpha goes straight into the vertex alpha byte; the lighting sets only
        // red, green and blue.
        d3d.overrideColour.a = c.alpha;
        Mesh mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, c.normal);
        d3d.drawLitMesh(-1, mesh.vertices, mesh.normals);
        for (const D3DLVERTEX& v : mesh.vertices) EXPECT_EQ(v.color, c.colour);
    }
}

TEST_F(GxD3dTest, LostDisplayReloadsItsTextures) {
    for (const bool restorable : {true, false}) {
        SCOPED_TRACE(restorable ? "surfaces restored" : "display made again");
        std::int32_t index = -1;
        GX_D3D& d3d = displayWithTexture(index);
        // A second load of the same name raises the reference count to 2 instead of loading again,
        // and that count must survive the reload.
        d3d.findOrLoadTexture("a.bmp");  // a second holder
        d3d.selectTexture(index);
        const auto before = d3d.textureTable().surface(index);
        // The first texel is kept to prove the reloaded surface has the same contents.
        const std::uint32_t texel = before->texels()[0];

        // true lets the lost surfaces be restored and false makes the display be built again; in
        // both cases the textures must come back from their files.
        backend().losePictures(restorable);
        // The first beginFrame after the loss fails while the textures reload and drops the
        // binding, so the current texture becomes -1; the next beginFrame succeeds.
        EXPECT_FALSE(d3d.beginFrame());
        const auto after = d3d.textureTable().surface(index);
        ASSERT_NE(after, nullptr);
        EXPECT_NE(after, before) << "a new surface";
        EXPECT_EQ(after->texels()[0], texel);
        EXPECT_EQ(d3d.textureTable().record(index).refCount, 2);
        EXPECT_EQ(d3d.currentTexture(), -1);
        EXPECT_TRUE(d3d.beginFrame());
    }
}

TEST_F(GxD3dTest, TextureTheDeviceRefusesShowsWhy) {
    // A 24-bit display has no texture format, so even a 4-pixel-wide image is refused; at 16 bits,
    // an image one pixel wider than TextureSurface::kMaxSize is refused. Each case expects its own
    // message box text.
    const struct {
        int depth;
        int imageWidth;
        const char* box;
    } cases[] = {
        {24, 4, "message box: エラーメッセージ: 指定されたピクセル フォーマットが無効である\n"},
        {16, platform::TextureSurface::kMaxSize + 1,
         "message box: エラーメッセージ: メソッドに渡された 1 つ以上のパラメータが不正である\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        // The picture is written before display(), so each case loads mid-grey pixels at its own
        // width.
        folder.write("wide.g2", test::g2Picture(c.imageWidth, 1, std::vector<std::uint32_t>(c.imageWidth, 0x808080)));
        GX_D3D& d3d = display(c.depth);
        ASSERT_TRUE(d3d.createDisplay());
        boxes.str("");
        d3d.setTextureFolder("");
        // A refused texture gives index -1 and exactly one message box.
        EXPECT_EQ(d3d.findOrLoadTexture("wide.g2"), -1);
        EXPECT_EQ(boxes.str(), c.box);
    }
}

}  // namespace
}  // namespace render3d
