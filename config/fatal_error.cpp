/*
 * Writes an unhandled error to standard error and shows it in a modal box, then ends the process
 * with code 1 once the box is dismissed.
 */
#include "config/fatal_error.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <iostream>

namespace config {

void showFatalError(const std::string& what) {
    std::cerr << "config: " << what << std::endl;
    GtkWidget* box =
        gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s", what.c_str());
    gtk_window_set_title(GTK_WINDOW(box), "コンフィグ");
    gtk_dialog_run(GTK_DIALOG(box));
    std::exit(1);
}

}  // namespace config
