#pragma once
// The text form of part files (see model_text.h).

#include <string>
#include <string_view>
#include <vector>

#include "model/part_file.h"
#include "tools/modeltext/text_syntax.h"

namespace modeltext {

std::string partFileText(const model::PartFile& file);
// The part file of the lines after the "format part" line. Throws TextError.
model::PartFile partFileOfText(const std::vector<TextLine>& lines);

}  // namespace modeltext
