/*
 * Builds the settings window from fixed-position GTK widgets, fills it from the loaded settings
 * and connects handlers that each run through guarded. settings_ is the working copy: key presses
 * and the pad poll write the input assignment into it as they happen, while the three check boxes
 * are read only on OK. Pad capture follows focusedPadField_, which the pad fields' focus handlers
 * set and clear. OK and Cancel both end in close, which drops the pad reader, stops the timer,
 * hides the window and calls onClosed.
 */
#include "config/frm_config.h"

#include <cstdlib>
#include <string>

#include "config/fatal_error.h"

namespace config {
namespace {

constexpr int kClientWidth = 521;
constexpr int kClientHeight = 490;
constexpr guint kTimerMs = 100;
// Buttons a pad field offers: a pad's buttons 10 and 11 are never captured.
constexpr int kOfferedPadButtons = 10;

// The form's font, "ＭＳ Ｐゴシック" with characters 12 pixels high, and 19 pixels for the labels.
// Fields and buttons keep the small heights the form gives them.
constexpr char kStyle[] = R"(
* { font-family: "ＭＳ Ｐゴシック"; font-size: 12px; }
#Label1, #Label2, #Label3, #Label4, #Label5, #Label6 { font-size: 19px; }
entry { min-height: 0; padding-top: 0; padding-bottom: 0; }
button { min-height: 0; padding-top: 0; padding-bottom: 0; }
)";

// Installs the stylesheet on the default screen once per process; the static flag keeps a second
// form from adding another copy. The screen holds its own reference, so the local one is released.
void applyStyle() {
    static bool applied = false;
    if (applied) return;
    applied = true;
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, kStyle, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

GtkWidget* named(GtkWidget* widget, const std::string& name) {
    gtk_widget_set_name(widget, name.c_str());
    return widget;
}

// Puts `widget` at x, y of `fixed`, with the size the form gives it (-1: its own).
GtkWidget* place(GtkWidget* fixed, GtkWidget* widget, int x, int y, int width = -1, int height = -1) {
    gtk_fixed_put(GTK_FIXED(fixed), widget, x, y);
    gtk_widget_set_size_request(widget, width, height);
    return widget;
}

GtkWidget* checkBox(const char* name, const char* caption, const char* hint) {
    GtkWidget* box = named(gtk_check_button_new_with_label(caption), name);
    gtk_widget_set_tooltip_text(box, hint);
    return box;
}

// The entry's natural width is one character, so the 105-pixel size request decides its width.
GtkWidget* readOnlyField(const std::string& name) {
    GtkWidget* field = named(gtk_entry_new(), name);
    gtk_editable_set_editable(GTK_EDITABLE(field), FALSE);
    gtk_entry_set_width_chars(GTK_ENTRY(field), 1);
    return field;
}

GtkWidget* page(GtkWidget* notebook, const char* name, const char* caption) {
    GtkWidget* sheet = named(gtk_fixed_new(), name);
    gtk_notebook_append_page(GTK_NOTEBOOK(notebook), sheet, gtk_label_new(caption));
    return sheet;
}

bool ticked(GtkWidget* box) {
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(box));
}

// The game button of a field: its name from the seventh character on ("edtKey2" is 2).
size_t fieldNumber(GtkWidget* field) {
    // Every caller passes a field named edtKeyN or edtPadN, both six letters before the digit, so
    // the result is 1 to 4; callers subtract 1 to index the arrays.
    return static_cast<size_t>(std::atoi(gtk_widget_get_name(field) + 6));
}

// What a key press types, as the dialog sees it: Enter and Backspace as their control characters.
char32_t typedCharacter(const GdkEventKey& event) {
    switch (event.keyval) {
        // All three Enter keys give the same character, so any of them assigns 0x0D.
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_ISO_Enter:
            return U'\r';
        case GDK_KEY_BackSpace:
            return U'\b';
        default:
            if (event.state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) return 0;  // a shortcut types nothing
            // A key with no character gives 0, which capturedKey rejects like any control
            // character.
            return gdk_keyval_to_unicode(event.keyval);
    }
}

}  // namespace

// Settings are read after build so that fill has widgets to fill. The timer starts last, so its
// first tick already finds a pad reader.
TfrmConfig::TfrmConfig(const GX_DI::OpenPads& openPads) {
    build();
    settings_ = ConfigSettings::read();
    fill();
    padReader_ = std::make_unique<GX_DI>();
    // After a failed open the reader stays with no pads; its polls read nothing, so the pad fields
    // never change.
    if (!padReader_->initialize(openPads)) gtk_window_set_title(GTK_WINDOW(frmConfig), "NG");
    Timer1 = g_timeout_add(
        kTimerMs,
        +[](gpointer self) -> gboolean {
            guarded([self] { static_cast<TfrmConfig*>(self)->timerTick(); });
            return G_SOURCE_CONTINUE;
        },
        this);
}

TfrmConfig::~TfrmConfig() {
    stopTimer();
    // No handler may run on a form that is going away.
    for (GtkWidget* widget : {frmConfig, btnOK, btnCancel}) g_signal_handlers_disconnect_by_data(widget, this);
    for (GtkWidget* field : edtKey) g_signal_handlers_disconnect_by_data(field, this);
    for (GtkWidget* field : edtPad) g_signal_handlers_disconnect_by_data(field, this);
    gtk_widget_destroy(frmConfig);
}

void TfrmConfig::build() {
    applyStyle();
    frmConfig = named(gtk_window_new(GTK_WINDOW_TOPLEVEL), "frmConfig");
    GtkWindow* window = GTK_WINDOW(frmConfig);
    gtk_window_set_title(window, "設定");
    gtk_window_set_resizable(window, FALSE);
    gtk_window_set_deletable(window, FALSE);
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);  // no minimise or maximise box
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    GtkWidget* client = gtk_fixed_new();
    gtk_widget_set_size_request(client, kClientWidth, kClientHeight);
    gtk_container_add(GTK_CONTAINER(frmConfig), client);

    cntPage = place(client, named(gtk_notebook_new(), "cntPage"), 0, 8, 521, 449);
    tabGraphic = page(cntPage, "tabGraphic", "グラフィック");
    chkFull = place(tabGraphic,
                    checkBox("chkFull", "フルスクリーン", "チェックを入れると全画面でゲームを楽しむことができます。"),
                    24, 16, 161, 25);
    chk32Bit = place(tabGraphic,
                     checkBox("chk32Bit", "画面をフルカラーにする（フルスクリーン時のみ）",
                              "チェックを入れるとゲームがすこしキレイになります。"),
                     24, 40, 313, 17);

    tabControl = page(cntPage, "tabControl", "コントローラ");
    chkUseJoyPad = place(
        tabControl,
        checkBox("chkUseJoyPad", "ゲームパッドを使用する", "チェックを入れるとゲームパッドで遊ぶことができます。"), 8,
        24, 145, 17);
    Label5 = place(tabControl, named(gtk_label_new("キーボード"), "Label5"), 120, 48);
    Label4 = place(tabControl, named(gtk_label_new("ゲームパッド"), "Label4"), 296, 48);
    // Rows are labelled Label1, Label2, Label3 and then Label6, so row 3 gets Label6.
    GtkWidget** rowLabels[] = {&Label1, &Label2, &Label3, &Label6};
    const char* rowCaptions[] = {"ボタン１", "ボタン２", "ボタン３", "ボタン４"};
    const char* rowNames[] = {"Label1", "Label2", "Label3", "Label6"};
    for (size_t row = 0; row < 4; ++row) {
        // Rows are 32 pixels apart: y is 80, 112, 144 and 176.
        const int y = 80 + 32 * static_cast<int>(row);
        *rowLabels[row] = place(tabControl, named(gtk_label_new(rowCaptions[row]), rowNames[row]), 16, y);
        const std::string number = std::to_string(row + 1);
        edtKey[row] = place(tabControl, readOnlyField("edtKey" + number), 112, y, 105, 20);
        edtPad[row] = place(tabControl, readOnlyField("edtPad" + number), 288, y, 105, 20);
    }
    gtk_notebook_set_current_page(GTK_NOTEBOOK(cntPage), 0);

    btnOK = place(client, named(gtk_button_new_with_label("OK"), "btnOK"), 320, 464, 81, 25);
    btnCancel = place(client, named(gtk_button_new_with_label("キャンセル"), "btnCancel"), 432, 464, 81, 25);

    // When keyPress returns true, GTK's default handling stops and the entry never sees the
    // keystroke. When it returns false, keys such as Tab act normally.
    for (GtkWidget* field : edtKey) {
        g_signal_connect(field, "key-press-event",
                         G_CALLBACK(+[](GtkWidget* widget, GdkEventKey* event, gpointer self) -> gboolean {
                             return guarded([&] { return static_cast<TfrmConfig*>(self)->keyPress(widget, *event); });
                         }),
                         this);
    }
    for (GtkWidget* field : edtPad) {
        g_signal_connect(field, "focus-in-event",
                         G_CALLBACK(+[](GtkWidget* widget, GdkEvent*, gpointer self) -> gboolean {
                             guarded([&] { static_cast<TfrmConfig*>(self)->padFieldFocus(widget, true); });
                             return FALSE;
                         }),
                         this);
        g_signal_connect(field, "focus-out-event",
                         G_CALLBACK(+[](GtkWidget* widget, GdkEvent*, gpointer self) -> gboolean {
                             guarded([&] { static_cast<TfrmConfig*>(self)->padFieldFocus(widget, false); });
                             return FALSE;
                         }),
                         this);
    }
    g_signal_connect(btnOK, "clicked", G_CALLBACK(+[](GtkButton*, gpointer self) {
                         guarded([self] { static_cast<TfrmConfig*>(self)->ok(); });
                     }),
                     this);
    g_signal_connect(btnCancel, "clicked", G_CALLBACK(+[](GtkButton*, gpointer self) {
                         guarded([self] { static_cast<TfrmConfig*>(self)->cancel(); });
                     }),
                     this);
    // The window manager's close is Cancel.
    g_signal_connect(frmConfig, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                         guarded([self] { static_cast<TfrmConfig*>(self)->cancel(); });
                         // TRUE stops GTK from destroying the window; cancel hides it, and the
                         // destructor destroys it.
                         return TRUE;
                     }),
                     this);
}

// chk32Bit is ticked only for a depth of exactly 32. Any other stored depth shows unticked and,
// after OK, is written as 16.
void TfrmConfig::fill() {
    const platform::Settings& display = settings_.display;
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(chkFull), display.fullScreen != 0);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(chk32Bit), display.colourDepth == 32);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(chkUseJoyPad), display.usePad != 0);
    for (size_t n = 0; n < edtKey.size(); ++n) {
        gtk_entry_set_text(GTK_ENTRY(edtKey[n]), keyText(settings_.input.keys[n]).c_str());
        gtk_entry_set_text(GTK_ENTRY(edtPad[n]), padText(settings_.input.padMap[n]).c_str());
    }
}

// The captured key goes straight into settings_. It reaches disk only if OK writes it; Cancel
// discards it.
bool TfrmConfig::keyPress(GtkWidget* field, const GdkEventKey& event) {
    const std::optional<uint8_t> key = capturedKey(typedCharacter(event));
    if (!key) return false;  // Tab still moves the focus
    // Typing into edtKey3 writes keys[2].
    settings_.input.keys[fieldNumber(field) - 1] = *key;
    gtk_entry_set_text(GTK_ENTRY(field), keyText(*key).c_str());
    return true;
}

// Focus-out clears the field only while it is still the current one. An out event arriving after
// another field's in event therefore leaves that field's capture in place.
void TfrmConfig::padFieldFocus(GtkWidget* field, bool in) {
    if (in) {
        focusedPadField_ = field;
    } else if (focusedPadField_ == field) {
        focusedPadField_ = nullptr;
    }
}

void TfrmConfig::timerTick() {
    if (!padReader_) return;
    padReader_->poll();
    if (!focusedPadField_) return;
    // The last held button wins: the highest pad, then the highest button.
    for (const PadRecord& record : padReader_->records) {
        for (int button = 0; button < kOfferedPadButtons; ++button) {
            if (record.buttons[button] == 0) continue;
            gtk_entry_set_text(GTK_ENTRY(focusedPadField_), padText(button).c_str());
            // Example: holding button 3 with edtPad2 focused shows "3ボタン" and stores padMap[1] =
            // 3.
            settings_.input.padMap[fieldNumber(focusedPadField_) - 1] = static_cast<int8_t>(button);
        }
    }
}

// Works on a copy that already carries the captured keys and pad buttons. A failed write therefore
// leaves settings_ as it was.
void TfrmConfig::ok() {
    ConfigSettings chosen = settings_;
    chosen.display.fullScreen = ticked(chkFull) ? 1 : 0;
    chosen.display.colourDepth = ticked(chk32Bit) ? 32 : 16;
    chosen.display.usePad = ticked(chkUseJoyPad) ? 1 : 0;
    if (const std::optional<std::string> failure = chosen.write()) {
        GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(frmConfig),
                                                GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                                GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s", failure->c_str());
        // The box destroys itself when answered. Being modal with the form as parent, it blocks
        // the form until then.
        g_signal_connect(box, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
        gtk_widget_show(box);
        return;  // the dialog stays open: the player may try again or cancel
    }
    // settings_ takes the copy only after both files were written, so settings() reports what is
    // on disk.
    settings_ = chosen;
    close();
}

void TfrmConfig::cancel() {
    close();
}

// The pad reader is dropped and the timer stopped before hiding, so nothing is captured after
// close. closed_ is set before onClosed runs.
void TfrmConfig::close() {
    padReader_.reset();
    stopTimer();
    gtk_widget_hide(frmConfig);
    closed_ = true;
    if (onClosed) onClosed();
}

// Zeroing Timer1 lets both close and the destructor call this; the second call finds 0 and removes
// nothing.
void TfrmConfig::stopTimer() {
    if (Timer1 != 0) g_source_remove(Timer1);
    Timer1 = 0;
}

}  // namespace config
