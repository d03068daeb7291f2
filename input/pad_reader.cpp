/*
 * Picks the function the sampler calls for pad blocks. A loaded plug-in wins, then the backend's
 * pads when the settings ask for one, and otherwise the reader is empty. The built-in reader
 * always reports its block as filled.
 */
#include "input/pad_reader.h"

#include <algorithm>

namespace input {

ReadPad choosePadReader(platform::Backend& backend, engine::PadReader plugin, bool usePad) {
    // A nonzero result from the plug-in counts as a filled block.
    if (plugin) return [plugin](engine::PAD_STATE& state) { return plugin(&state) != 0; };
    if (!usePad) return {};
    platform::PadAccess* pads = backend.openPads();
    if (!pads) return {};
    return [pads](engine::PAD_STATE& state) { return readFirstPad(*pads, state); };
}

bool readFirstPad(platform::PadAccess& pads, engine::PAD_STATE& state) {
    platform::PadReading first;
    const bool attached = pads.poll({&first, 1}) > 0;
    state = {};
    if (!attached) return true;
    state.x = first.x;
    state.y = first.y;
    std::copy_n(first.buttons.begin(), std::size(state.buttons), state.buttons);
    return true;
}

}  // namespace input
