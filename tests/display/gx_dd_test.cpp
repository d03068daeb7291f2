/*
 * Tests GX_DD, the display object, against a headless backend that writes each message box it
 * shows as a text line into a stream, so a test can compare exactly which boxes appeared. The
 * fixture builds the backend from scripted input, opens one window, lets the time-0 events arrive,
 * then prepares GX_DD at a depth and hands it that window. createDisplay has to succeed before
 * frames and slots can be used. The cases cover picture loss, both restorable and not, failed
 * set-ups, the text for each result code, the 8-bit palette file, loading slot images and reading
 * colour-key pixels.
 */
#include "display/gx_dd.h"

#include <gtest/gtest.h>

#include <sstream>

#include "image_files.h"
#include "platform/headless_backend.h"
#include "temp_folder.h"

namespace display::test {
namespace {

using platform::HeadlessRefusal;

// White with the top byte zero, the 0x00RRGGBB form in which surface pixels are compared.
constexpr std::uint32_t kWhite = 0x00FFFFFF;

// A headless screen with one window, in a fresh game folder.
class GxDdTest : public TempFolderTest {
protected:
    // A display prepared at depth and set up for the window, as the application does.
    std::unique_ptr<GX_DD> display(std::uint8_t depth = 16, bool windowed = true, const char* input = "") {
        std::string error;
        backend_ = std::make_unique<platform::HeadlessBackend>(std::make_unique<platform::VirtualClock>(),
                                                               *platform::parseScriptedInput(input, error), boxes_);
        window_ = backend_->createWindow({});
        window_->peekMessage();  // events scripted at time 0 arrive
        auto made = std::make_unique<GX_DD>(*backend_);
        // prepare runs before the window and mode are set; at depth 8 it is the step that reads
        // pal.pdt, and a missing palette already shows its two boxes here.
        made->prepare(depth);
        made->window = window_.get();
        made->windowed = windowed;
        return made;
    }

    // The backend appends every message box here as a line "message box: title: text"; tests that
    // check several cases clear it with str("") before each one.
    std::ostringstream boxes_;
    std::unique_ptr<platform::HeadlessBackend> backend_;
    std::unique_ptr<platform::Window> window_;
};

// A restorable loss makes the next beginFrame fail while it restores the back buffer and the
// slots. Blank slot 0 is refilled white and its key is read again from pixel (0, 0), so the key
// goes from 0 to white. The frame after that begins normally.
TEST_F(GxDdTest, FrameAfterALossIsSkippedOnceAndTheSlotsAreDrawnAgain) {
    auto dd = display();
    // createBlankSurface makes slot 0 an 8 by 4 surface; its stored key stays 0 until the slot is
    // restored.
    ASSERT_TRUE(dd->createDisplay());
    ASSERT_TRUE(dd->createBlankSurface(0, 8, 4));
    EXPECT_EQ(dd->colourKeys[0], 0u) << "a new blank slot keeps its stored key";
    ASSERT_TRUE(dd->beginFrame());
    dd->fillWhite({0, 0, 2, 2}, -1);
    dd->present(true);
    ASSERT_NE(backend_->lastPresented(), nullptr);
    EXPECT_EQ(backend_->lastPresented()->pixel(1, 1), kWhite);

    backend_->losePictures(/*restorable=*/true);
    EXPECT_FALSE(dd->beginFrame());
    EXPECT_FALSE(dd->backBuffer->isLost());
    EXPECT_EQ(dd->offscreenSurfaces[0]->pixel(7, 3), kWhite) << "the blank slot is white again";
    EXPECT_EQ(dd->colourKeys[0], kWhite) << "the key is read again from pixel (0, 0)";

    ASSERT_TRUE(dd->beginFrame());
    EXPECT_EQ(dd->backBuffer->pixel(1, 1), 0u) << "each frame starts black";
    dd->fillWhite({2, 2, 3, 3}, -1);
    dd->present(true);
    EXPECT_EQ(backend_->lastPresented()->pixel(2, 2), kWhite);
}

// Each case scripts the window's state at time 0: untouched, minimised or deactivated. After a
// loss that cannot be restored the first beginFrame fails. The second rebuilds the display and its
// slots only for the active window. okFlag stays true in every case.
TEST_F(GxDdTest, LossThatCannotBeRestoredRebuildsTheDisplayOnlyWhileTheWindowIsActive) {
    const struct {
        const char* input;
        bool rebuilt;
    } cases[] = {{"", true}, {"0 minimise", false}, {"0 deactivate", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        auto dd = display(16, true, c.input);
        ASSERT_TRUE(dd->createDisplay());
        ASSERT_TRUE(dd->createBlankSurface(1, 4, 4));
        // false makes this a loss the surfaces cannot restore in place, unlike the restorable loss
        // in the test above.
        backend_->losePictures(/*restorable=*/false);
        EXPECT_FALSE(dd->beginFrame());
        EXPECT_EQ(dd->beginFrame(), c.rebuilt);
        if (c.rebuilt) {
            EXPECT_EQ(dd->offscreenSurfaces[1]->pixel(3, 3), kWhite) << "slots are made again";
        }
        EXPECT_TRUE(dd->okFlag);
    }
}

// Each refusal shows its own box followed by the shared creation-failure box. The renderer
// refusal's title depends on windowed versus full screen; with nothing refused, full screen at
// depth 24 still fails with the colour-mode box. Afterwards okFlag is false, beginFrame fails, and
// a second createDisplay fails without adding a box.
TEST_F(GxDdTest, FailedSetUpsShowWhyAndLeaveTheDisplayUnusable) {
    const std::string kFailed = "message box: DirectDrawの生成ミス: 生成に失敗しました。\n";
    const struct {
        HeadlessRefusal refusal;
        bool windowed;
        std::uint8_t depth;
        std::string boxes;
    } cases[] = {
        {HeadlessRefusal::kRenderer, true, 16,
         "message box: ウィンドウエラー: DirectDrawオブジェクトの\\n生成に失敗しました。\n" + kFailed},
        {HeadlessRefusal::kRenderer, false, 16,
         "message box: フルスクリーンエラー: DirectDrawオブジェクトの\\n生成に失敗しました。\n" + kFailed},
        {HeadlessRefusal::kPicture, true, 32,
         "message box: エラー: プライマリサーフェスの生成に失敗しました。\n" + kFailed},
        {HeadlessRefusal::kNothing, false, 24,
         "message box: フルスクリーンエラー１: ディスプレイが\\nすべてのカラーモード候補に\\n対応していません。\n" +
             kFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boxes);
        // Cleared so each case compares only the boxes its own set-up shows.
        boxes_.str("");
        auto dd = display(c.depth, c.windowed);
        backend_->refuse(c.refusal);
        EXPECT_FALSE(dd->createDisplay());
        EXPECT_EQ(boxes_.str(), c.boxes);
        EXPECT_FALSE(dd->okFlag);
        EXPECT_FALSE(dd->beginFrame());
        EXPECT_FALSE(dd->createDisplay()) << "an unusable display stays unusable";
        EXPECT_EQ(boxes_.str(), c.boxes) << "and says so only once";
    }
}

// Without a window createDisplay fails and shows one box. On a display that was already made, a
// second call fails and shows a different box, so createDisplay builds the display only once.
TEST_F(GxDdTest, CreateDisplayNeedsAWindowAndRunsOnce) {
    auto dd = display();
    dd->window = nullptr;
    EXPECT_FALSE(dd->createDisplay());
    EXPECT_EQ(boxes_.str(), "message box: エラー: フォームが設定されていません。\n");

    boxes_.str("");
    dd = display(32, /*windowed=*/false);
    ASSERT_TRUE(dd->createDisplay());
    EXPECT_FALSE(dd->createDisplay());
    EXPECT_EQ(boxes_.str(), "message box: エラー: すでにオブジェクトは生成されています。\n");
}

// showDirectDrawError turns lastResult into one box. Each listed result has its own text, and
// values outside the table, such as 0x8007000E and 0, share the generic one.
TEST_F(GxDdTest, ShowDirectDrawErrorNamesEachResult) {
    const struct {
        std::uint32_t result;
        const char* text;
    } cases[] = {
        {0x80070057, "メソッドに渡された 1 つ以上のパラメータが不正である"},
        {0x8876005F, "プライマリ サーフェスの作成要求が既存のプライマリ サーフェスと一致していない。"},
        {0x88760064, "コールバック関数に渡された 1 つ以上の能力ビットが不正である。"},
        {0x88760082, "DirectDraw が、無効な DirectDraw オブジェクトのポインタを受け取った"},
        {0x88760091, "指定されたピクセル フォーマットが無効である"},
        {0x887600B4, "アルファアクセラレート ハードウェアが存在しないか利用できなかったため、要求された処理に失敗した"},
        {0x887600D4, "IDirectDraw7::SetCooperativeLevel メソッドを使用せずに作成関数が呼び出された"},
        {0x887600E1, "アプリケーションに対して排他モードが要求されたが、アプリケーションには排他モードがない"},
        {0x887600E6, "表示されるサーフェスをフリッピングできない"},
        {0x88760233, "ハードウェア専用 DirectDraw オブジェクトを作成できない。ドライバはハードウェアをサポートしない"},
        {0x88760235, "ソフトウェア エミュレーションが利用できない"},
        {0x8876024F, "ミップマップ能力を持つテクスチャ マッピング ハードウェアが存在しない、または利用できない"},
        {0x8007000E, "その他"},
        {0, "その他"},
    };
    auto dd = display();
    for (const auto& c : cases) {
        boxes_.str("");
        // The result field is signed, so the unsigned constant is cast and keeps its bit pattern.
        dd->lastResult = static_cast<std::int32_t>(c.result);
        dd->showDirectDrawError();
        EXPECT_EQ(boxes_.str(), std::string("message box: エラーメッセージ: ") + c.text + "\n") << std::hex << c.result;
    }
}

// Builds pal.pdt as 256 red, green, blue triples, entry i being (i, 255 - i, i / 2); for i = 201
// that is (201, 54, 100). Each entry read carries 1 as its fourth field, and prepare(8) reads the
// file without showing a box.
TEST_F(GxDdTest, DepthEightReadsTheDisplayPalette) {
    Bytes palette;
    for (int i = 0; i < 256; ++i)
        palette.insert(palette.end(), {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2)});
    writeFile("pal.pdt", palette);
    auto dd = display(8);
    EXPECT_TRUE(dd->okFlag);
    EXPECT_EQ(boxes_.str(), "");
    EXPECT_EQ(dd->displayPaletteEntries[0], (platform::PaletteEntry{0, 255, 0, 1}));
    EXPECT_EQ(dd->displayPaletteEntries[201], (platform::PaletteEntry{201, 54, 100, 1}));
}

// With no pal.pdt, prepare(8) shows two boxes and createDisplay then refuses to run.
TEST_F(GxDdTest, DepthEightWithoutAPaletteFileCannotStart) {
    auto dd = display(8);
    EXPECT_EQ(boxes_.str(),
              "message box: エラー: パレットがロードできません。\n"
              "message box: パレットが設定できませんでした。: パレットロードに失敗しました。\n");
    EXPECT_FALSE(dd->createDisplay());
}

// Before createDisplay, loadSurface only reads the bitmap and the slot's width stays 0. Afterwards
// the slot records its file name and size, and the surface holds the image. A key set earlier with
// setColorKey is applied again rather than read from the image. After a restorable loss, the slot
// is reloaded from its file and its key becomes the image's pixel (0, 0).
TEST_F(GxDdTest, LoadSurfaceDrawsTheImageAndKeepsTheSlotsKey) {
    writeFile("pic.g2", g2File(8, 4));
    auto dd = display();
    EXPECT_TRUE(dd->loadSurface(0, "pic.g2")) << "before the display exists only the bitmap is read";
    EXPECT_EQ(dd->offscreenSlots[0].width, 0);
    ASSERT_TRUE(dd->createDisplay());
    dd->setColorKey(0, 0x123456);
    ASSERT_TRUE(dd->loadSurface(0, "pic.g2"));
    EXPECT_STREQ(dd->offscreenSlots[0].fileName.data(), "pic.g2");
    EXPECT_EQ(dd->offscreenSlots[0].width, 8);
    EXPECT_EQ(dd->offscreenSlots[0].height, 4);
    EXPECT_EQ(dd->offscreenSurfaces[0]->pixel(5, 3), colourAt(5, 3));
    EXPECT_EQ(dd->offscreenSurfaces[0]->sourceColourKey(), 0x123456u) << "applied again, not read again";

    backend_->losePictures(/*restorable=*/true);
    EXPECT_FALSE(dd->beginFrame());
    EXPECT_EQ(dd->offscreenSurfaces[0]->pixel(5, 3), colourAt(5, 3)) << "read again from its file";
    EXPECT_EQ(dd->colourKeys[0], colourAt(0, 0));
}

// A missing file shows a box that names it and leaves the display unable to begin a frame.
TEST_F(GxDdTest, LoadSurfaceOfAMissingFileLeavesTheDisplayUnusable) {
    auto dd = display();
    ASSERT_TRUE(dd->createDisplay());
    EXPECT_FALSE(dd->loadSurface(1, "missing.g2"));
    EXPECT_EQ(boxes_.str(), "message box: missing.g2: ファイルがオープンできません。\n");
    EXPECT_FALSE(dd->beginFrame());
}

// Slot 0 is 8 by 4 and white except pixel (0, 0), which is 0x112233. A key position inside the
// slot reads its own pixel and is kept. Any position outside (x 8, y 4 or x -1) reads pixel (0,
// 0), and the kept position becomes (0, 0).
TEST_F(GxDdTest, ReadKeyPixelOutsideTheSlotReadsTheFirstPixel) {
    auto dd = display();
    ASSERT_TRUE(dd->createDisplay());
    ASSERT_TRUE(dd->createBlankSurface(0, 8, 4));
    dd->offscreenSurfaces[0]->fill({0, 0, 1, 1}, 0x00112233);
    const struct {
        int x, y;
        std::uint32_t value;
        int keptX, keptY;
    } cases[] = {{3, 2, kWhite, 3, 2}, {8, 1, 0x00112233, 0, 0}, {1, 4, 0x00112233, 0, 0}, {-1, 2, 0x00112233, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key pixel " << c.x << "," << c.y);
        EXPECT_EQ(dd->readKeyPixel(0, c.x, c.y), c.value);
        EXPECT_EQ(dd->colourKeyPositions[0].x, c.keptX);
        EXPECT_EQ(dd->colourKeyPositions[0].y, c.keptY);
    }
}

// With okFlag cleared by hand, setFont and putText leave the top 160 by 24 pixels of the back
// buffer black and show no box.
TEST_F(GxDdTest, UnusableDisplayDrawsNoTextAndShowsNoBox) {
    auto dd = display();
    ASSERT_TRUE(dd->createDisplay());
    ASSERT_TRUE(dd->beginFrame());
    dd->okFlag = false;
    dd->setFont(20, 0, 400);
    dd->putText(-1, {0, 0, 640, 480}, "-Now Loading-", kWhite);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 160; ++x) ASSERT_EQ(dd->backBuffer->pixel(x, y), 0u) << x << "," << y;
    }
    EXPECT_EQ(boxes_.str(), "");
}

}  // namespace
}  // namespace display::test
