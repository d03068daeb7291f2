// The dialog on a real display (the test runs under Xvfb): how it looks, typing a key, capturing a
// pad button from a virtual SDL pad, OK and Cancel.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "config/frm_config.h"
#include "platform/sdl/sdl_pads.h"
#include "platform/text/font_configuration.h"
#include "platform/video/image.h"
#include "tests/support/game_folder.h"
#include "tests/support/golden_image.h"
#include "tests/support/virtual_pad.h"

// GTK's libraries are built without frame pointers: leak reports need the slow unwinder to reach
// the frames that tests/lsan.supp names.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}

namespace {

using testing_support::GameFolder;

// GTK once per process, with the runtime's font aliases, as the program starts it. GDK takes the
// core X events, which are the ones the simulated keys arrive as.
bool startGtk() {
    static const bool started = [] {
        setenv("GDK_CORE_DEVICE_EVENTS", "1", 1);
        if (FcConfig* fonts = platform::loadFontConfiguration()) {
            FcConfigSetCurrent(fonts);
            FcConfigDestroy(fonts);
        }
        return gtk_init_check(nullptr, nullptr) != FALSE;
    }();
    return started;
}

// Lets GTK handle what is pending, for at least `ms` milliseconds of real time (the timer's ticks).
void runFor(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end);
}

// Lets GTK run until `done` holds or two seconds have passed (the timer ticks every 100 ms).
template <typename Done>
bool runUntil(Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done() && std::chrono::steady_clock::now() < end) runFor(10);
    return done();
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The window's client area as GTK draws it.
platform::Image drawn(GtkWidget* window) {
    const int width = gtk_widget_get_allocated_width(window);
    const int height = gtk_widget_get_allocated_height(window);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cairo = cairo_create(surface);
    gtk_widget_draw(window, cairo);
    cairo_destroy(cairo);
    cairo_surface_flush(surface);
    const platform::Image image =
        platform::imageFromPixels(reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface)), width,
                                  height, cairo_image_surface_get_stride(surface), platform::PixelLayout::kArgb);
    cairo_surface_destroy(surface);
    return image;
}

// No pads on this machine.
class NoPads final : public platform::PadAccess {
public:
    size_t poll(std::span<platform::PadReading>) override { return 0; }
};

std::unique_ptr<platform::PadAccess> noPads() {
    return std::make_unique<NoPads>();
}

struct DialogTest : testing::Test {
    void SetUp() override {
        if (!startGtk()) GTEST_SKIP() << "no display";
    }
    GameFolder folder;
};

TEST_F(DialogTest, LooksAsTheFormIsLaidOut) {
    config::TfrmConfig form(noPads);
    form.show();
    runFor(50);
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(form.frmConfig)), "設定");
    EXPECT_EQ(gtk_widget_get_allocated_width(form.frmConfig), 521);
    EXPECT_EQ(gtk_widget_get_allocated_height(form.frmConfig), 490);
    testing_support::expectMatchesGolden(drawn(form.frmConfig),
                                         std::filesystem::path(GOLDEN_FOLDER) / "dialog_graphic.png", 8);
    gtk_notebook_set_current_page(GTK_NOTEBOOK(form.cntPage), 1);
    runFor(20);
    testing_support::expectMatchesGolden(drawn(form.frmConfig),
                                         std::filesystem::path(GOLDEN_FOLDER) / "dialog_control.png", 8);
}

TEST_F(DialogTest, ATypedKeyIsUpperCasedIntoItsField) {
    config::TfrmConfig form(noPads);
    form.show();
    gtk_notebook_set_current_page(GTK_NOTEBOOK(form.cntPage), 1);
    runFor(20);
    gtk_widget_grab_focus(form.edtKey[1]);
    ASSERT_TRUE(gdk_test_simulate_key(gtk_widget_get_window(form.frmConfig), -1, -1, GDK_KEY_a, GdkModifierType(0),
                                      GDK_KEY_PRESS));
    runFor(20);
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(form.edtKey[1])), "A");
    EXPECT_EQ(form.settings().input.keys[1], 0x41);
    gdk_test_simulate_key(gtk_widget_get_window(form.frmConfig), -1, -1, GDK_KEY_Escape, GdkModifierType(0),
                          GDK_KEY_PRESS);
    runFor(20);
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(form.edtKey[1])), "A") << "Escape is not captured";
}

// Holds pad button 5 (the right shoulder) on a virtual pad with a pad field focused, then with a
// key field focused.
TEST_F(DialogTest, AHeldPadButtonIsCapturedByTheFocusedPadField) {
    std::string error;
    std::unique_ptr<platform::SdlPads> sdl = platform::SdlPads::open(error);
    ASSERT_TRUE(sdl) << error;
    testing_support::VirtualPad pad;
    config::TfrmConfig form([&sdl]() -> std::unique_ptr<platform::PadAccess> { return std::move(sdl); });
    form.show();
    gtk_notebook_set_current_page(GTK_NOTEBOOK(form.cntPage), 1);
    runFor(20);

    gtk_widget_grab_focus(form.edtKey[0]);
    pad.button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    runFor(250);
    for (GtkWidget* field : form.edtPad) EXPECT_STRNE(gtk_entry_get_text(GTK_ENTRY(field)), "5ボタン");

    gtk_widget_grab_focus(form.edtPad[2]);
    EXPECT_TRUE(runUntil([&] { return std::string(gtk_entry_get_text(GTK_ENTRY(form.edtPad[2]))) == "5ボタン"; }));
    EXPECT_EQ(form.settings().input.padMap[2], 5);
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(form.edtPad[1])), "1ボタン");
}

TEST_F(DialogTest, WithoutPadsTheCaptionIsNG) {
    config::TfrmConfig form([] { return std::unique_ptr<platform::PadAccess>(); });
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(form.frmConfig)), "NG");
}

TEST_F(DialogTest, OkWritesBothFilesAndCloses) {
    folder.write("input.dat", std::string("Q\x00W\x01"
                                          "E\x02R\x03T\x04Y\x05U\x06I\x07O\x08P\x09",
                                          20));
    config::TfrmConfig form(noPads);
    bool closed = false;
    form.onClosed = [&closed] { closed = true; };
    form.show();
    runFor(20);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(form.chkFull), TRUE);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(form.chk32Bit), TRUE);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(form.chkUseJoyPad), TRUE);
    gtk_button_clicked(GTK_BUTTON(form.btnOK));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(form.closed());
    EXPECT_EQ(readFile(folder.path() / "init.dat"), std::string("\x01\x00\x00\x00\x01\x00\x20\x01", 8));
    EXPECT_EQ(readFile(folder.path() / "input.dat"), std::string("Q\x00W\x01"
                                                                 "E\x02R\x03T\x04Y\x05U\x06I\x07O\x08P\x09",
                                                                 20))
        << "entries 5 to 10 as they were read";
}

TEST_F(DialogTest, CancelWritesNothingEvenAfterChanges) {
    config::TfrmConfig form(noPads);
    form.show();
    runFor(20);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(form.chkFull), TRUE);
    gtk_widget_grab_focus(form.edtKey[0]);
    gdk_test_simulate_key(gtk_widget_get_window(form.frmConfig), -1, -1, GDK_KEY_q, GdkModifierType(0), GDK_KEY_PRESS);
    runFor(20);
    gtk_button_clicked(GTK_BUTTON(form.btnCancel));
    EXPECT_TRUE(form.closed());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
