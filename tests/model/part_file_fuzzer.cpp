// Fuzz target: any bytes as a part file: parsed (an accepted file encodes back to the same bytes)
// and loaded into a part tree, whose meshes are looked for in a folder that has none.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/folder_prefixes.h"
#include "model/part_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const model::PartFileParse parse = model::parsePartFile(bytes);
    if (parse.accepted() && model::encodePartFile(parse.file) != bytes) __builtin_trap();

    static const model::ModelServices services;
    static model::PartTree tree;
    model::folderPrefixes().xFile = "/nonexistent-playhost-fuzz/";
    model::loadPartFileBytes(tree, "fuzz.mdl", bytes, size % 2 == 0, 0.125f, services);
    return 0;
}
