#pragma once

// The fonts of the system as the text engine sees them: fontconfig's configuration (the user's
// and the system's rules, then our Japanese aliases) and a FreeType library to open faces with.
// A request whose best match cannot draw Japanese is reported once: text still draws with it.

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <functional>
#include <memory>
#include <string>

#include "platform/text/font.h"
#include "platform/text/font_request.h"

namespace platform {

using TextLog = std::function<void(const std::string& line)>;

class FontLibrary {
public:
    // Loads the font configuration with the Japanese aliases. Reports go to log, or to standard
    // error without one.
    explicit FontLibrary(TextLog log = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The best face for the request at its size; null when no face can be opened at all.
    std::unique_ptr<Font> open(const FontRequest& request);

private:
    void report(const std::string& line);

    FcConfig* config_ = nullptr;
    FT_Library freetype_ = nullptr;
    TextLog log_;
    bool reportedMissingJapanese_ = false;
};

}  // namespace platform
