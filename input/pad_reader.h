#pragma once
// The pad reader a run samples. A game folder may ship a pad plug-in ("input.so" exporting
// `GetInput`); when it does not, the runtime reads the first attached pad itself.

#include "engine/pad_state.h"
#include "input/sampler.h"
#include "platform/backend.h"

namespace input {

// The plug-in's `GetInput` when one was loaded; otherwise, when the settings ask for a pad, the
// built-in reader on the backend's pads; otherwise none (an empty reader).
ReadPad choosePadReader(platform::Backend& backend, engine::PadReader plugin, bool usePad);

// The built-in reader: the first attached pad's stick or D-pad as the signs of x and y, its
// buttons 0 to 7 as the block's buttons. With no pad attached the block is zeroed and counts as
// filled, so a pad pulled out never leaves a button held.
bool readFirstPad(platform::PadAccess& pads, engine::PAD_STATE& state);

}  // namespace input
