#pragma once
// frmConfig: the settings dialog's one window. A page "グラフィック" with full screen and full
// colour, a page "コントローラ" with the pad switch and the key and pad button of game buttons 1 to
// 4, and OK and Cancel. A key is assigned by typing it into its field, a pad button by holding it
// on any pad while the pad field has the focus (the pads are polled every 100 ms). OK writes
// "init.dat" and "input.dat" and closes; Cancel, or the window manager's close, closes without
// writing. A file that cannot be written is named in a message box and the dialog stays open.

#include <gtk/gtk.h>

#include <array>
#include <functional>
#include <memory>

#include "config/config_settings.h"
#include "config/gx_di.h"

namespace config {

class TfrmConfig {
public:
    // Form creation: both files read, the controls filled, the pad reader opened with `openPads`
    // (the caption becomes "NG" when it cannot be: pad capture then does nothing), the timer
    // started. GTK must be initialised.
    explicit TfrmConfig(const GX_DI::OpenPads& openPads);
    ~TfrmConfig();
    TfrmConfig(const TfrmConfig&) = delete;
    TfrmConfig& operator=(const TfrmConfig&) = delete;

    void show() { gtk_widget_show_all(frmConfig); }
    // Called once the dialog has closed, after OK or Cancel.
    std::function<void()> onClosed;
    bool closed() const { return closed_; }
    const ConfigSettings& settings() const { return settings_; }

    // The controls, by their names (each is also the widget's name).
    GtkWidget* frmConfig;
    GtkWidget* cntPage;
    GtkWidget* tabGraphic;
    GtkWidget* chkFull;
    GtkWidget* chk32Bit;
    GtkWidget* tabControl;
    GtkWidget* chkUseJoyPad;
    GtkWidget* Label1;
    GtkWidget* Label2;
    GtkWidget* Label3;
    GtkWidget* Label4;
    GtkWidget* Label5;
    GtkWidget* Label6;
    std::array<GtkWidget*, 4> edtKey;  // edtKey1 to edtKey4
    std::array<GtkWidget*, 4> edtPad;  // edtPad1 to edtPad4
    GtkWidget* btnOK;
    GtkWidget* btnCancel;
    guint Timer1 = 0;  // the 100 ms timer's source; 0 when stopped

private:
    void build();
    void fill();
    // The handlers.
    bool keyPress(GtkWidget* field, const GdkEventKey& event);
    void padFieldFocus(GtkWidget* field, bool in);
    void timerTick();
    void ok();
    void cancel();
    void close();
    void stopTimer();

    ConfigSettings settings_;
    std::unique_ptr<GX_DI> padReader_;
    GtkWidget* focusedPadField_ = nullptr;
    bool closed_ = false;
};

}  // namespace config
