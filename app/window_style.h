#pragma once
// Window style bits, with the values the original desktop gave them. Only their combination
// matters here: a popup style is the full-screen window, the caption style the framed one.

#include <cstdint>

namespace app {

constexpr uint32_t kStylePopup = 0x80000000;
constexpr uint32_t kStyleVisible = 0x10000000;
constexpr uint32_t kStyleCaption = 0x00C00000;
constexpr uint32_t kStyleSysMenu = 0x00080000;
constexpr uint32_t kStyleMinimizeBox = 0x00020000;

constexpr uint32_t kFullScreenStyle = kStylePopup | kStyleVisible;
constexpr uint32_t kWindowedStyle = kStyleVisible | kStyleCaption | kStyleSysMenu | kStyleMinimizeBox;

}  // namespace app
