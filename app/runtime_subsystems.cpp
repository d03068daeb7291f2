#include "app/runtime_subsystems.h"

#include "app/empty_subsystems.h"
#include "input/pad_reader.h"
#include "input/sampler.h"
#include "render3d/gx_d3d.h"
#include "script/script_host.h"

namespace app {

Subsystems runtimeSubsystems(platform::Backend& backend) {
    return {
        [&backend] { return std::make_unique<render3d::GX_D3D>(backend); },
        [] { return std::make_unique<EmptySound>(); },
        [] { return std::make_unique<EmptyMusic>(); },
        [&backend](engine::PadReader plugin, bool usePad) {
            return std::make_unique<input::Sampler>(backend.clock(), backend.keyState(),
                                                    input::choosePadReader(backend, plugin, usePad));
        },
        [](engine::GameShell& shell) { return std::make_unique<script::ScriptHost>(shell); },
    };
}

}  // namespace app
