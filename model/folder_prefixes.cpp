/*
 * One function-local static holds the prefixes; clearing assigns fresh empty strings.
 */
#include "model/folder_prefixes.h"

namespace model {

FolderPrefixes& folderPrefixes() {
    static FolderPrefixes prefixes;
    return prefixes;
}

void clearFolderPrefixes() {
    folderPrefixes() = FolderPrefixes{};
}

}  // namespace model
