#pragma once
// GAME_MAIN: the one application object of a run. The game slots (start, logic tick, overlay, end)
// belong to the script host; until it joins they are GX_APP_2's empty ones. The scene slot draws
// the passes of a frame's scene that exist so far.

#include "app/gx_app_2.h"

namespace app {

class GAME_MAIN : public GX_APP_2 {
public:
    using GX_APP_2::GX_APP_2;

    void drawScene() override;
};

}  // namespace app
