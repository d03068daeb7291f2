#pragma once
// Character animation: animation sets loaded from animation files, each a track of up to 30 keys
// per part, and the posing of a part tree at a frame (angles, offsets and the mesh shown in each
// animated part's place) by interpolating between keys.

#include <array>
#include <cstdint>
#include <string_view>

#include "model/anime_file.h"
#include "model/part_tree.h"

namespace model {

class CHARA;

struct AnimeTrack {
    ModelPart* part = nullptr;  // the animated part of the owner's tree
    bool enabled = false;
    AnimeKeys keys{};
};

struct AnimeSet {
    std::array<AnimeTrack, kMaxTracks> tracks{};  // track i animates part i
    std::int32_t frameCount = 0;                  // the set's last frame; 0 when empty
};

inline constexpr int kAnimeSetCount = 30;

// Every track reset (no part, disabled, reset keys), frameCount 0.
void resetAnimeSet(AnimeSet& set);

// Loads animation-file prefix + name into set for tree. A missing file or a version other than 1
// leaves the set as it was; a file made for another model (names compared in lower case), with a
// track count outside 1 … 100 or too short for its tracks empties the set. False in all these
// cases.
bool loadAnimeFile(AnimeSet& set, PartTree& tree, std::string_view name);
// The same over the file's bytes in memory.
bool loadAnimeBytes(AnimeSet& set, PartTree& tree, std::string_view bytes);

// Poses the part of one track at frame f.
void interpolateTrack(AnimeTrack& track, std::int32_t f);
// Poses the tree of chara for its animeIndex and animeFrame: every enabled track of that set.
void applyAnimeFrame(CHARA& chara);

}  // namespace model
