#include "platform/text/font_configuration.h"

namespace platform {

namespace {

// binding="same": the added names count as much as the one the game asked for, so the default
// language of the environment cannot push a Latin face ahead of them.
constexpr const char* kAsciiSpellings = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <alias binding="same">
    <family>ＭＳ ゴシック</family>
    <accept><family>MS Gothic</family></accept>
  </alias>
  <alias binding="same">
    <family>ＭＳ Ｐゴシック</family>
    <accept><family>MS PGothic</family></accept>
  </alias>
</fontconfig>
)";

constexpr const char* kJapaneseFaces = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <alias binding="same">
    <family>MS Gothic</family>
    <prefer>
      <family>IPAGothic</family>
      <family>IPAexGothic</family>
      <family>VL Gothic</family>
      <family>TakaoGothic</family>
      <family>Noto Sans Mono CJK JP</family>
      <family>Noto Sans CJK JP</family>
    </prefer>
  </alias>
  <alias binding="same">
    <family>MS PGothic</family>
    <prefer>
      <family>IPAPGothic</family>
      <family>IPAexGothic</family>
      <family>VL PGothic</family>
      <family>TakaoPGothic</family>
      <family>Noto Sans CJK JP</family>
    </prefer>
  </alias>
</fontconfig>
)";

bool parse(FcConfig* config, const char* rules) {
    return FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rules), FcTrue) == FcTrue;
}

}  // namespace

FcConfig* loadFontConfiguration() {
    FcConfig* config = FcConfigCreate();
    if (!config) return nullptr;
    // A null name is fontconfig's own default: FONTCONFIG_FILE, else the system's fonts.conf.
    if (!parse(config, kAsciiSpellings) || !FcConfigParseAndLoad(config, nullptr, FcTrue) ||
        !parse(config, kJapaneseFaces) || !FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

}  // namespace platform
