#pragma once
// The subsystems a run of the game gets: the real display (GX_D3D), the input sampler, the script
// host as the game and, while they are not built, the empty sound and music of
// app/empty_subsystems.h.

#include "app/subsystems.h"
#include "platform/backend.h"

namespace app {

Subsystems runtimeSubsystems(platform::Backend& backend);

}  // namespace app
