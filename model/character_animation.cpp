/*
 * Loads animation sets by parsing an animation file's bytes and binding track i to part i of a
 * part tree, then poses those parts at a frame. applyAnimeFrame picks the character's current set,
 * turns its float frame into an integer and runs interpolateTrack on each enabled track. That
 * finds the last key not past the frame, then either copies it or blends toward the key after it.
 * Tracks keep raw pointers into tree.parts, so a loaded set stays usable only while those parts
 * stay where they are.
 */
#include "model/character_animation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "model/folder_prefixes.h"
#include "model/game_file_bytes.h"
#include "model/objects.h"

namespace model {
namespace {

// The bytes before the tracks, kMaxTracks whole tracks and four more bytes; anything past that is
// never read.
constexpr std::size_t kAnimeFileReadLimit =
    anime_layout::kTracks + kMaxTracks * anime_layout::kTrackBytes + sizeof(std::int32_t);

// How far an angle turns from a to b, the way direction d says: upward (positive), downward
// (negative), or for 0 the shorter way (upward when both are as short).
int angleDelta(int a, int b, int d) {
    if (a == b) return 0;
    const int up = a < b ? b - a : b - a + 360;
    const int down = a > b ? b - a : b - a - 360;
    if (d > 0) return up;
    if (d < 0) return down;
    // Example: a 350, b 10 gives up 20 and down -340, so d 0 turns 20 upward; a tie goes upward
    // because the test is strict.
    return std::abs(down) < up ? down : up;
}

float interpolatedAngle(int a, int b, int d, int span, int t) {
    const int delta = angleDelta(a, b, d);
    // The step per frame is an integer quotient, as the engine always computed it.
    const float turned = static_cast<float>(delta / span) * static_cast<float>(t);
    // Example: a 350, delta 20, span 3, t 2 gives 6 × 2 = 12, so 362, wrapped once to 2.
    long long angle = a + static_cast<long long>(std::trunc(turned));
    if (angle < 0) angle += 360;
    if (angle > 359) angle -= 360;
    return static_cast<float>(angle);
}

// Offsets blend linearly in float, with no integer step.
float interpolatedOffset(float a, float b, int span, int t) {
    return a + (b - a) / static_cast<float>(span) * static_cast<float>(t);
}

}  // namespace

void resetAnimeSet(AnimeSet& set) {
    set = AnimeSet{};
}

// A wrong version returns false with the set untouched; other failures, or a model name that
// differs in lower case from the tree's file name, empty it.
bool loadAnimeBytes(AnimeSet& set, PartTree& tree, std::string_view bytes) {
    const AnimeFileParse parse = parseAnimeFile(bytes);
    if (parse.status == AnimeFileParse::Status::BadVersion) return false;
    if (!parse.accepted() || lowerCaseBytes(nameText(parse.file.modelName)) != lowerCaseBytes(tree.fileName)) {
        resetAnimeSet(set);
        return false;
    }
    // Only as many tracks as the file has are written here; tracks past that count keep what they
    // held.
    for (std::size_t t = 0; t < parse.file.tracks.size(); ++t) {
        AnimeTrack& track = set.tracks[t];
        track.part = &tree.parts[t];
        // A track runs only for a part whose used flag is set.
        track.enabled = tree.parts[t].used != 0;
        track.keys = parse.file.tracks[t];
    }
    set.frameCount = parse.file.frameCount;
    return true;
}

bool loadAnimeFile(AnimeSet& set, PartTree& tree, std::string_view name) {
    const GameFileBytes file = readGameFileStart(folderPrefixes().animeFile + std::string(name), kAnimeFileReadLimit);
    if (!file.opened) return false;
    return loadAnimeBytes(set, tree, file.bytes);
}

void interpolateTrack(AnimeTrack& track, std::int32_t f) {
    if (track.part == nullptr) return;
    ModelPart& part = *track.part;
    int last = 0;  // one past the last scanned key
    int k = -1;
    // The scan stops at the first key with a negative frame or after kKeysPerTrack keys; k ends as
    // the highest-index key whose frame is not past f.
    for (; last < kKeysPerTrack && track.keys[last].frame >= 0; ++last) {
        if (track.keys[last].frame <= f) k = last;
    }
    if (k < 0) {
        // Before the first key, only the mesh is cleared; angles and offsets keep their last
        // values.
        part.meshSource = 0;
        return;
    }
    const AnimeKey& a = track.keys[k];
    // At or past the final key, its pose is held exactly.
    if (k == last - 1) {
        part.animRotation = {static_cast<float>(a.rotX), static_cast<float>(a.rotY), static_cast<float>(a.rotZ)};
        part.animOffset = {a.offsetX, a.offsetY, a.offsetZ};
        part.meshSource = a.meshSource;
        return;
    }
    const AnimeKey& b = track.keys[k + 1];
    const int span = b.frame - a.frame;  // positive: b is the first key past f
    const int t = f - a.frame;
    part.animRotation = {interpolatedAngle(a.rotX, b.rotX, b.dirX, span, t),
                         interpolatedAngle(a.rotY, b.rotY, b.dirY, span, t),
                         interpolatedAngle(a.rotZ, b.rotZ, b.dirZ, span, t)};
    part.animOffset = {interpolatedOffset(a.offsetX, b.offsetX, span, t),
                       interpolatedOffset(a.offsetY, b.offsetY, span, t),
                       interpolatedOffset(a.offsetZ, b.offsetZ, span, t)};
    // The mesh changes only at keys: it is taken from a, never blended.
    part.meshSource = a.meshSource;
}

void applyAnimeFrame(CHARA& chara) {
    if (chara.animeIndex < 0 || chara.animeIndex >= kAnimeSetCount || !chara.animeSets[chara.animeIndex]) return;
    // The frame truncated toward zero; key frames are 16-bit, so any frame beyond them poses alike.
    const float frame = chara.animeFrame;
    // Clamping before the cast keeps the float-to-int conversion defined; 12.7 gives 12 and -3.5
    // gives -3.
    const std::int32_t f = std::isnan(frame) ? 0 : static_cast<std::int32_t>(std::clamp(frame, -40000.0f, 40000.0f));
    for (AnimeTrack& track : chara.animeSets[chara.animeIndex]->tracks) {
        if (track.enabled) interpolateTrack(track, f);
    }
}

}  // namespace model
