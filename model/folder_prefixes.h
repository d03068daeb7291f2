#pragma once
// The folders model loading puts in front of file names: one for part files, one for .x files, one
// for animation files (the fourth, for textures, is the texture table's textureFolder). They are
// process-wide, as loads leave them: a model load sets them together to the folder of its
// definition, and they keep that value until the next load. The shell empties them before the
// game starts.

#include <string>

namespace model {

struct FolderPrefixes {
    std::string partFile;
    std::string xFile;
    std::string animeFile;
};

FolderPrefixes& folderPrefixes();
void clearFolderPrefixes();

}  // namespace model
