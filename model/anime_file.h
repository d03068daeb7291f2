#pragma once
// The animation file, as the file lays it out (little-endian, no padding between fields):
//
//   version int32 (1), modelName char[257], lastTrackIndex int32, an ignored int32, then for each
//   track 0 … lastTrackIndex its 30 keys of 28 bytes, then frameCount int32.
//
// The one definition of this layout: the runtime loads animations through parseAnimeFile and the
// text tool decodes and encodes with it. Whatever follows frameCount is kept as trailing bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/file_fields.h"

namespace model {

inline constexpr int kMaxTracks = 100;
inline constexpr int kKeysPerTrack = 30;

// One key, the same 28 bytes in memory and in the file. Angles are whole degrees; a direction says
// which way the angle is reached from the previous key (positive upward, negative downward).
struct AnimeKey {
    std::int16_t frame = -1;  // negative: unused, and the track ends here
    std::int16_t rotX = 0, rotY = 0, rotZ = 0;
    std::int8_t dirX = 1, dirY = 1, dirZ = 1;
    std::uint8_t padding11 = 0;  // ignored
    float offsetX = 0, offsetY = 0, offsetZ = 0;
    std::int16_t meshSource = -1;  // the part whose mesh is drawn in this part's place
    std::uint16_t padding26 = 0;   // ignored

    bool operator==(const AnimeKey&) const = default;
};
static_assert(sizeof(AnimeKey) == 28);
static_assert(offsetof(AnimeKey, dirX) == 8 && offsetof(AnimeKey, offsetX) == 12 &&
              offsetof(AnimeKey, meshSource) == 24);

using AnimeKeys = std::array<AnimeKey, kKeysPerTrack>;

namespace anime_layout {
inline constexpr std::size_t kVersion = 0, kModelName = 4, kLastTrackIndex = 261, kUnused = 265, kTracks = 269;
inline constexpr std::size_t kTrackBytes = kKeysPerTrack * sizeof(AnimeKey);
}  // namespace anime_layout

struct AnimeFile {
    std::int32_t version = 1;
    NameField modelName{};
    std::int32_t lastTrackIndex = 0;
    std::int32_t unused = 0;  // ignored
    std::vector<AnimeKeys> tracks;
    std::int32_t frameCount = 0;
    std::string trailing;  // bytes after frameCount
};

struct AnimeFileParse {
    enum class Status {
        Accepted,
        BadVersion,  // no version 1: the runtime leaves the set as it was
        BadTracks,   // header, track count or length wrong: the runtime empties the set
    };
    Status status = Status::Accepted;
    AnimeFile file;  // as far as it was read
    std::string refusal;
    std::size_t refusalOffset = 0;
    bool accepted() const { return status == Status::Accepted; }
};

AnimeFileParse parseAnimeFile(std::string_view bytes);
std::string encodeAnimeFile(const AnimeFile& file);

}  // namespace model
