#pragma once
// Float to int conversions that stay defined for any input (huge, infinite or NaN values from bad
// geometry or texture coordinates clamp to the range instead of overflowing).

#include <algorithm>
#include <cstdint>

namespace platform {

inline constexpr float kSaturationLimit = 1073741824.0f;  // 2^30

// floor (f), clamped to ±2^30; NaN gives −2^30.
inline int32_t saturatedFloor(float f) {
    f = std::min(kSaturationLimit, std::max(-kSaturationLimit, f));
    const int32_t i = static_cast<int32_t>(f);
    return i - (f < static_cast<float>(i));
}

}  // namespace platform
