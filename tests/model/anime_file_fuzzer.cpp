// Fuzz target: any bytes as an animation file: parsed (an accepted file encodes back to the same
// bytes), loaded for a tree whose even parts are used, and every track posed at frames around its
// keys.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/character_animation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const model::AnimeFileParse parse = model::parseAnimeFile(bytes);
    if (parse.accepted() && model::encodeAnimeFile(parse.file) != bytes) __builtin_trap();

    static model::PartTree tree = [] {
        model::PartTree made;
        made.fileName = "HERO.mdl";
        for (int i = 0; i < model::kMaxParts; i += 2) made.parts[i].used = 1;
        return made;
    }();
    static model::AnimeSet set;
    if (!model::loadAnimeBytes(set, tree, bytes)) return 0;
    for (model::AnimeTrack& track : set.tracks) {
        if (!track.enabled) continue;
        for (const std::int32_t f : {-40000, -1, 0, 1, 7, 100, 32767, 40000}) model::interpolateTrack(track, f);
        for (const model::AnimeKey& key : track.keys) model::interpolateTrack(track, key.frame);
    }
    return 0;
}
