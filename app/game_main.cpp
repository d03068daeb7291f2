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
// first lie under everything 3D; what comes after the depth-tested passes (objects, boards of
// effect type 0) is drawn over everything.
void GAME_MAIN::drawScenePasses(engine::WorldPasses& world) {
    display->setDepthTest(false);
    display->drawPictures(0);
    display->setDepthTest(true);
    world.drawObjectPasses(cameraPosition);
    world.drawBoards(0, cameraPosition);
    // Boards of effect type 1 show through everything; those of type 2 are added to the picture.
    display->setDepthTest(false);
    world.drawBoards(1, cameraPosition);
    display->setAdditiveBlend(true);
    world.drawBoards(2, cameraPosition);
    display->setAdditiveBlend(false);
    display->drawPictures(1);
    display->setDepthTest(true);
    display->clearPictureQueue();
    world.clearDrawLists();
}

}  // namespace app
