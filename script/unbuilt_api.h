#pragma once
// The script functions and methods whose engine side is not built yet: the field with its check of
// polygon objects. Each answers as the engine does with nothing loaded (false, -1, 0, 0.0, no
// effect); the scripts' argument checks already hold, since the API registers these with their final
// types. The subsystems replace these bodies as they arrive, until the file is empty.

#include <cstdint>
#include <string_view>

#include "script/class_records.h"

namespace script::unbuilt {

// PorigonManager.
inline int32_t checkField(PorigonRecord&) {
    return -2;
}  // no field under the point

// The field.
inline bool loadField(std::string_view) {
    return false;
}
inline void unloadField() {}
inline void drawField() {}

}  // namespace script::unbuilt
