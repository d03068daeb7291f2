#include "app/game_main.h"

#include "platform/shift_jis.h"

namespace app {

GAME_MAIN::GAME_MAIN(platform::Backend& backend, Subsystems subsystems)
    : GX_APP_2(backend, subsystems), gameKeys_(backend.keyState()) {
    game = subsystems.makeGame(*this);
}

void GAME_MAIN::showMessageBox(std::string_view caption, std::string_view text) {
    backend.showMessageBox(window.get(), platform::shiftJisToUtf8Lossy(caption), platform::shiftJisToUtf8Lossy(text));
}

// The passes of the scene, after what the game drew itself (the field). Pictures queued to come
// first lie under everything 3D; what comes after the depth-tested passes is drawn over everything.
void GAME_MAIN::drawScenePasses(engine::WorldPasses& world) {
    display->setDepthTest(false);
    display->drawPictures(0);
    display->setDepthTest(true);
    world.drawObjectPasses(cameraPosition);
    // The boards of effect type 0 belong here, by depth.
    display->setDepthTest(false);
    // The boards of effect type 1 belong here, then those of type 2, added to the picture; the
    // blending by alpha comes back after them.
    display->setAdditiveBlend(false);
    display->drawPictures(1);
    display->setDepthTest(true);
    display->clearPictureQueue();
    world.clearDrawLists();
}

}  // namespace app
