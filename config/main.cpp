// config: the settings dialog of playhost. `config [GAME_DIR]` edits the game's "init.dat" and
// "input.dat" in GAME_DIR, by default in the current folder.

#include <gtk/gtk.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "config/fatal_error.h"
#include "config/frm_config.h"
#include "platform/sdl/sdl_pads.h"
#include "platform/text/font_configuration.h"

namespace {

int fail(const std::string& message, int code) {
    std::cerr << "config: " << message << std::endl;
    return code;
}

std::unique_ptr<platform::PadAccess> openPads() {
    std::string error;
    std::unique_ptr<platform::PadAccess> pads = platform::SdlPads::open(error);
    if (!pads) std::cerr << "config: no game pads (" << error << ")" << std::endl;
    return pads;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) return fail("usage: config [GAME_DIR]", 2);
    if (argc == 2 && chdir(argv[1]) != 0) {
        return fail(std::string("cannot enter the game folder ") + argv[1] + ": " + std::strerror(errno), 1);
    }
    // The Windows face names the dialog asks for find the Japanese faces through our aliases.
    if (FcConfig* fonts = platform::loadFontConfiguration()) {
        FcConfigSetCurrent(fonts);
        FcConfigDestroy(fonts);  // the current configuration keeps its own reference
    }
    if (!gtk_init_check(nullptr, nullptr)) {
        FcFini();  // nothing else holds fonts yet
        return fail("cannot open a display", 1);
    }
    g_set_application_name("コンフィグ");
    config::guarded([] {
        config::TfrmConfig form(openPads);
        form.onClosed = [] { gtk_main_quit(); };
        form.show();
        gtk_main();
    });
    return 0;
}
