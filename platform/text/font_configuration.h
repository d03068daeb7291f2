#pragma once

// fontconfig's configuration with the Windows Japanese face names that games ask for mapped onto
// the Japanese gothic faces a Linux system has: "ＭＳ ゴシック" and "MS Gothic" prefer IPAGothic,
// "ＭＳ Ｐゴシック" and "MS PGothic" prefer IPAPGothic, then other gothic faces. Debian's
// fontconfig knows none of these names and would answer with a Latin face.

#include <fontconfig/fontconfig.h>

namespace platform {

// Loads the system's and the user's configuration (FONTCONFIG_FILE when set, as fontconfig does)
// between two sets of rules of ours: first the full-width names gain their ASCII spelling as the
// next choice, last the ASCII names gain the Japanese faces as preferred choices. A user's rule for
// either spelling was applied before ours and so still wins. Null when fontconfig fails; the
// caller owns the result.
FcConfig* loadFontConfiguration();

}  // namespace platform
