#pragma once

// A font as GDI's CreateFont takes it: the face name (UTF-8), the character cell height in
// pixels, the average character width (0 = the face's own proportions) and the weight (400
// normal, 700 bold).

#include <string>

namespace platform {

struct FontRequest {
    std::string family;
    int height = 0;
    int width = 0;
    int weight = 400;

    friend bool operator==(const FontRequest&, const FontRequest&) = default;
    friend auto operator<=>(const FontRequest&, const FontRequest&) = default;
};

}  // namespace platform
