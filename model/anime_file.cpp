/*
 * Reads and writes the animation file at anime_layout's fixed offsets. Parsing checks the version
 * first, then that the header, the tracks implied by lastTrackIndex and frameCount all fit. It
 * stops at the first failure with a status, a byte offset and a readable reason. Encoding stores
 * the same fields at the same offsets and appends the trailing bytes.
 */
#include "model/anime_file.h"

namespace model {

AnimeFileParse parseAnimeFile(std::string_view bytes) {
    namespace layout = anime_layout;
    AnimeFileParse parse;
    // The lambda returns a copy of parse, so the fields read so far go back along with the
    // refusal.
    const auto refuse = [&parse](AnimeFileParse::Status status, std::size_t offset, std::string reason) {
        parse.status = status;
        parse.refusalOffset = offset;
        parse.refusal = std::move(reason);
        return parse;
    };
    AnimeFile& file = parse.file;
    // A file too short to hold a version counts as a bad version, not as bad tracks.
    if (bytes.size() < 4) return refuse(AnimeFileParse::Status::BadVersion, 0, "the file has no version");
    file.version = loadField<std::int32_t>(bytes.data(), layout::kVersion);
    if (file.version != 1) {
        return refuse(AnimeFileParse::Status::BadVersion, 0, "version " + std::to_string(file.version) + " is not 1");
    }
    if (bytes.size() < layout::kTracks) {
        return refuse(AnimeFileParse::Status::BadTracks, bytes.size(),
                      "the file has " + std::to_string(bytes.size()) + " bytes, fewer than its 269-byte header");
    }
    file.modelName = loadField<NameField>(bytes.data(), layout::kModelName);
    file.lastTrackIndex = loadField<std::int32_t>(bytes.data(), layout::kLastTrackIndex);
    file.unused = loadField<std::int32_t>(bytes.data(), layout::kUnused);
    // The accepted range 0 … 99 gives 1 to kMaxTracks tracks.
    if (file.lastTrackIndex < 0 || file.lastTrackIndex >= kMaxTracks) {
        return refuse(AnimeFileParse::Status::BadTracks, layout::kLastTrackIndex,
                      "lastTrackIndex " + std::to_string(file.lastTrackIndex) + " is outside 0 … 99");
    }
    const std::size_t trackCount = static_cast<std::size_t>(file.lastTrackIndex) + 1;
    // Each track is 30 × 28 = 840 bytes. With lastTrackIndex 0 there is one track, so frameCount
    // sits at 269 + 840 = 1109 and the file needs at least 1113 bytes.
    const std::size_t frameCountAt = layout::kTracks + trackCount * layout::kTrackBytes;
    if (bytes.size() < frameCountAt + 4) {
        return refuse(AnimeFileParse::Status::BadTracks, bytes.size(),
                      "the file has " + std::to_string(bytes.size()) + " bytes; its " + std::to_string(trackCount) +
                          " tracks and frameCount need " + std::to_string(frameCountAt + 4));
    }
    file.tracks.resize(trackCount);
    for (std::size_t t = 0; t < trackCount; ++t)
        file.tracks[t] = loadField<AnimeKeys>(bytes.data(), layout::kTracks + t * layout::kTrackBytes);
    file.frameCount = loadField<std::int32_t>(bytes.data(), frameCountAt);
    // The length check above guarantees frameCountAt + 4 ≤ size, so substr never starts past the
    // end.
    file.trailing = std::string(bytes.substr(frameCountAt + 4));
    return parse;
}

std::string encodeAnimeFile(const AnimeFile& file) {
    namespace layout = anime_layout;
    // The length comes from tracks.size(). The buffer is zero-filled before the fields are stored
    // into it.
    const std::size_t frameCountAt = layout::kTracks + file.tracks.size() * layout::kTrackBytes;
    std::string bytes(frameCountAt + 4, '\0');
    storeField(bytes.data(), layout::kVersion, file.version);
    storeField(bytes.data(), layout::kModelName, file.modelName);
    storeField(bytes.data(), layout::kLastTrackIndex, file.lastTrackIndex);
    storeField(bytes.data(), layout::kUnused, file.unused);
    for (std::size_t t = 0; t < file.tracks.size(); ++t)
        storeField(bytes.data(), layout::kTracks + t * layout::kTrackBytes, file.tracks[t]);
    storeField(bytes.data(), frameCountAt, file.frameCount);
    return bytes + file.trailing;
}

}  // namespace model
