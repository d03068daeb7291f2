// Fuzz target: any bytes as the model definition of a CHARA in a small game folder that holds a
// part-file model with two meshes, an .x model, a collision mesh, an animation and the dummy model;
// then the object is posed at a few frames and released.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "model/anime_file.h"
#include "model/objects.h"
#include "model/part_file.h"

namespace {

void write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

const char kMesh[] =
    "xof 0302txt 0032\r\nMesh {\r\n4;\r\n0;0;0;,\r\n1;0;0;,\r\n1;1;0;,\r\n0;1;1;;\r\n2;\r\n3;0,1,2;,\r\n4;0,1,2,3;;\r\n"
    "MeshMaterialList {\r\n1;\r\n2;\r\n0,\r\n0;;\r\nMaterial {\r\n1;1;1;1;;\r\n0;\r\n0;0;0;;\r\n0;0;0;;\r\n}\r\n}\r\n"
    "MeshNormals {\r\n1;\r\n0;0;1;;\r\n2;\r\n3;0,0,0;,\r\n4;0,0,0,0;;\r\n}\r\n}\r\n";

// The game folder, made once, is the working directory of every run.
bool makeFolder() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("playhost-fuzz-definition-" + std::to_string(getpid()));
    model::PartFile hero;
    hero.lastPartIndex = 1;
    hero.rootIndex = 0;
    hero.records.resize(2);
    for (int i = 0; i < 2; ++i) {
        hero.records[i].used = 1;
        hero.records[i].xFileName = model::nameField("body.x");
    }
    hero.records[0].children[0] = 1;
    hero.records[1].parent = 0;
    write(folder / "chara/hero.mdl", model::encodePartFile(hero));
    model::PartFile dummy;
    dummy.rootIndex = 0;
    dummy.records.resize(1);
    write(folder / "system/dummy/dummy.mdl", model::encodePartFile(dummy));
    model::AnimeFile walk;
    walk.modelName = model::nameField("hero.mdl");
    walk.lastTrackIndex = 1;
    walk.tracks.resize(2);
    walk.tracks[1][0].frame = 0;
    walk.tracks[1][1] = {10, 90, 180, 270, -1, 1, 0, 0, 0.5f, 1, 2, 0, 0};
    walk.frameCount = 10;
    write(folder / "chara/walk.anm", model::encodeAnimeFile(walk));
    write(folder / "chara/body.x", kMesh);
    write(folder / "chara/hit.x", kMesh);
    std::filesystem::current_path(folder);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = makeFolder();
    static const model::ModelServices services;
    static model::CHARA chara(services);
    (void)ready;
    model::loadDefinitionText(chara, "chara\\def.cha", std::string_view(reinterpret_cast<const char*>(data), size));
    for (int set = 0; set < model::kAnimeSetCount; set += 7) {
        chara.animeIndex = set;
        for (const float frame : {0.0f, 4.5f, 1e9f, -3.0f}) {
            chara.animeFrame = frame;
            model::applyAnimeFrame(chara);
        }
    }
    model::resetObject(chara);
    return 0;
}
