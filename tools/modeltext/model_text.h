#pragma once
// modeltext's conversions between the binary part and animation files and their text form
// (FORMAT.md beside this file describes the text). Decoding names every field; ignored fields and
// padding appear only when they are not zero, so encoding the text of an accepted file gives back
// the file byte for byte. Both go through the runtime's own layouts (model/part_file.h,
// model/anime_file.h).

#include <string>
#include <string_view>

namespace modeltext {

enum class FileKind { Part, Anime };

struct Conversion {
    bool ok = false;
    std::string output;  // the text or the file bytes
    std::string error;   // why not, with the line of the text or the offset of the file
};

// The text of a part or animation file; fails where the runtime would refuse the file.
Conversion decodeFile(FileKind kind, std::string_view bytes);
// The file a text describes; its first line ("format part" or "format anime") says which kind.
Conversion encodeText(std::string_view text);

}  // namespace modeltext
