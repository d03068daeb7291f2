#pragma once
// The subsystems a run of the game gets: the real display (GX_D3D) and, while they are not built,
// the empty sound, music, input and game of app/empty_subsystems.h.

#include "app/subsystems.h"
#include "platform/backend.h"

namespace app {

Subsystems runtimeSubsystems(platform::Backend& backend);

}  // namespace app
