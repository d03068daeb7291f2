#pragma once
// The text form of animation files (see model_text.h).

#include <string>
#include <vector>

#include "model/anime_file.h"
#include "tools/modeltext/text_syntax.h"

namespace modeltext {

std::string animeFileText(const model::AnimeFile& file);
// The animation file of the lines after the "format anime" line. Throws TextError.
model::AnimeFile animeFileOfText(const std::vector<TextLine>& lines);

}  // namespace modeltext
