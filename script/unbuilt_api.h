#pragma once
// The script functions and methods whose engine side is not built yet: the board model and boards,
// screen conversions and picking. Each answers as the engine does with nothing loaded (false, -1, 0,
// 0.0, no effect); the scripts' argument checks already hold, since the API registers these with
// their final types. The subsystems replace these bodies as they arrive, until the file is empty.

#include <cstdint>

#include "script/class_records.h"

namespace script::unbuilt {

// The engine's own step at game start.
inline void loadBoardModel() {}

// BoardManager.
inline void draw(BoardRecord&) {}
inline void lookAtCamera(BoardRecord&) {}

// Screen conversions and picking: nothing converted, nothing found.
inline bool convert3Dto2D(float, float, float) {
    return false;
}
inline int32_t get3Dto2DX() {
    return 0;
}
inline int32_t get3Dto2DY() {
    return 0;
}
inline bool convert2Dto3D(int32_t, int32_t, float) {
    return false;
}
inline float get2Dto3DX() {
    return 0.0f;
}
inline float get2Dto3DY() {
    return 0.0f;
}
inline float get2Dto3DZ() {
    return 0.0f;
}
inline int32_t findNearMousePos() {
    return -1;
}
inline float getFindResultX() {
    return 0.0f;
}
inline float getFindResultY() {
    return 0.0f;
}
inline float getFindResultZ() {
    return 0.0f;
}
inline float getFindResultDis() {
    return 0.0f;
}

}  // namespace script::unbuilt
