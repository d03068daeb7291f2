#pragma once
// modeltext check: what the runtime reads of a .x mesh, a part file, an animation file or a model
// definition, or why it refuses it, with the lines (text files) or offsets (binary files) concerned.

#include <string>
#include <string_view>

namespace modeltext {

enum class CheckKind { XMesh, Part, Anime, Definition };

struct CheckReport {
    bool accepted = false;
    std::string text;
};

// The kind a file's name or first bytes say it is: ".x" or a text starting "xof " is a mesh, ".mdl"
// a part file, ".anm" or a version 1 at the start an animation file, anything else a definition.
CheckKind guessCheckKind(std::string_view fileName, std::string_view bytes);

CheckReport checkFile(CheckKind kind, std::string_view bytes);

}  // namespace modeltext
