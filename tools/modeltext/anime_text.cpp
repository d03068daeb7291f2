/*
 * Converts animation files between model::AnimeFile and modeltext's line text. animeFileText
 * writes the header fields first. After them it writes only the tracks and keys that differ byte
 * for byte from a default AnimeKey, each key as one "key N" line built from kKeyFields.
 * animeFileOfText reads TextLines back. A "track N" line makes every following line a key line, so
 * header fields must come before the first track. keyValue and setKeyValue map a table index to an
 * AnimeKey member, so the table and both switches must keep the same order.
 */
#include "tools/modeltext/anime_text.h"

#include <algorithm>
#include <map>
#include <set>

namespace modeltext {
namespace {

using model::AnimeKey;

// The fields of a key line in the order they are written; the paddings only when not zero.
struct KeyField {
    const char* name;
    // The range parseInteger enforces when reading the field; float fields give 0 and 0 and are
    // parsed without a range.
    std::int64_t low, high;
    bool isFloat;
    // The field is written only when nonzero, but reading accepts it either way.
    bool onlyWhenSet;
};

// An entry's position here is the field number that keyValue and setKeyValue switch on.
constexpr KeyField kKeyFields[] = {
    {"frame", INT16_MIN, INT16_MAX, false, false},
    {"rotX", INT16_MIN, INT16_MAX, false, false},
    {"rotY", INT16_MIN, INT16_MAX, false, false},
    {"rotZ", INT16_MIN, INT16_MAX, false, false},
    {"dirX", INT8_MIN, INT8_MAX, false, false},
    {"dirY", INT8_MIN, INT8_MAX, false, false},
    {"dirZ", INT8_MIN, INT8_MAX, false, false},
    {"padding11", 0, UINT8_MAX, false, true},
    {"offsetX", 0, 0, true, false},
    {"offsetY", 0, 0, true, false},
    {"offsetZ", 0, 0, true, false},
    {"meshSource", INT16_MIN, INT16_MAX, false, false},
    {"padding26", 0, UINT16_MAX, false, true},
};

// The key's field of that table entry: an integer field as int64, a float field as float.
struct KeyValue {
    // Holds every integer field widened, so the int8, int16, uint8 and uint16 fields share one
    // path.
    std::int64_t integer = 0;
    float real = 0;
};

// The float fields, 8 to 10, leave integer at 0. default covers field 12 and any number past it.
KeyValue keyValue(const AnimeKey& key, int field) {
    switch (field) {
        case 0:
            return {key.frame};
        case 1:
            return {key.rotX};
        case 2:
            return {key.rotY};
        case 3:
            return {key.rotZ};
        case 4:
            return {key.dirX};
        case 5:
            return {key.dirY};
        case 6:
            return {key.dirZ};
        case 7:
            return {key.padding11};
        case 8:
            return {0, key.offsetX};
        case 9:
            return {0, key.offsetY};
        case 10:
            return {0, key.offsetZ};
        case 11:
            return {key.meshSource};
        default:
            return {key.padding26};
    }
}

// The casts narrow without a check; they rely on keyOf having passed the table's range for the
// field to parseInteger.
void setKeyValue(AnimeKey& key, int field, const KeyValue& value) {
    switch (field) {
        case 0:
            key.frame = static_cast<std::int16_t>(value.integer);
            break;
        case 1:
            key.rotX = static_cast<std::int16_t>(value.integer);
            break;
        case 2:
            key.rotY = static_cast<std::int16_t>(value.integer);
            break;
        case 3:
            key.rotZ = static_cast<std::int16_t>(value.integer);
            break;
        case 4:
            key.dirX = static_cast<std::int8_t>(value.integer);
            break;
        case 5:
            key.dirY = static_cast<std::int8_t>(value.integer);
            break;
        case 6:
            key.dirZ = static_cast<std::int8_t>(value.integer);
            break;
        case 7:
            key.padding11 = static_cast<std::uint8_t>(value.integer);
            break;
        case 8:
            key.offsetX = value.real;
            break;
        case 9:
            key.offsetY = value.real;
            break;
        case 10:
            key.offsetZ = value.real;
            break;
        case 11:
            key.meshSource = static_cast<std::int16_t>(value.integer);
            break;
        default:
            key.padding26 = static_cast<std::uint16_t>(value.integer);
            break;
    }
}

// Fields follow the table order. padding11 and padding26 are skipped when zero, so a key with
// padding26 65535 ends in "padding26 65535", while one whose padding11 is 0 has no padding11 at
// all.
std::string keyLine(int index, const AnimeKey& key) {
    std::string line = "key " + std::to_string(index);
    for (int f = 0; f < static_cast<int>(std::size(kKeyFields)); ++f) {
        const KeyField& field = kKeyFields[f];
        const KeyValue value = keyValue(key, f);
        if (field.onlyWhenSet && value.integer == 0) continue;
        line += std::string(" ") + field.name + " " +
                (field.isFloat ? formatFloat(value.real) : std::to_string(value.integer));
    }
    return line + "\n";
}

// "key N name value name value …": fields not named keep the unused key's values.
std::pair<int, AnimeKey> keyOf(const TextLine& line) {
    // "key", its index and then pairs give an even word count; "key 3 frame" has three words and
    // is refused.
    if (line.words.size() < 2 || line.words.size() % 2 != 0)
        throw TextError(line.number, "a key line is \"key N\" and then pairs of a field and its value");
    const int index = static_cast<int>(parseInteger(line, line.words[1], 0, model::kKeysPerTrack - 1));
    // A default key, so the fields the line does not name keep its values.
    AnimeKey key;
    std::set<std::string> seen;
    for (std::size_t w = 2; w < line.words.size(); w += 2) {
        const std::string& name = line.words[w];
        const auto field = std::find_if(std::begin(kKeyFields), std::end(kKeyFields),
                                        [&](const KeyField& f) { return name == f.name; });
        if (field == std::end(kKeyFields)) throw TextError(line.number, "a key has no field " + name);
        // Naming a field twice in one key is refused rather than letting the last value win.
        if (!seen.insert(name).second) throw TextError(line.number, name + " is given twice in this key");
        KeyValue value;
        if (field->isFloat) {
            // words[w + 1] exists because the word count was checked to be even.
            value.real = parseFloat(line, line.words[w + 1]);
        } else {
            value.integer = parseInteger(line, line.words[w + 1], field->low, field->high);
        }
        setKeyValue(key, static_cast<int>(field - std::begin(kKeyFields)), value);
    }
    return {index, key};
}

std::int32_t int32Of(const TextLine& line) {
    // words[0] is the field name, so exactly one value follows it.
    if (line.words.size() != 2) throw TextError(line.number, line.words[0] + " takes 1 value");
    return static_cast<std::int32_t>(parseInteger(line, line.words[1], INT32_MIN, INT32_MAX));
}

}  // namespace

// Only nonzero or non-empty optional fields are written: modelNameTail, unused and padding.
// Trailing bytes go 32 to a line, so 40 bytes make a line of 32 and a line of 8.
std::string animeFileText(const model::AnimeFile& file) {
    std::string text = "format anime\n";
    text += "version " + std::to_string(file.version) + "\n";
    text += "modelName " + quoteName(model::nameText(file.modelName)) + "\n";
    const std::string_view tail = nameTail(file.modelName);
    if (!tail.empty()) text += "modelNameTail " + formatHexBytes(tail) + "\n";
    text += "lastTrackIndex " + std::to_string(file.lastTrackIndex) + "\n";
    if (file.unused != 0) text += "unused " + std::to_string(file.unused) + "\n";
    text += "frameCount " + std::to_string(file.frameCount) + "\n";
    for (std::size_t i = 0; i < file.trailing.size(); i += 32)
        text += "trailing " + formatHexBytes(std::string_view(file.trailing).substr(i, 32)) + "\n";
    const AnimeKey unusedKey;
    for (std::size_t t = 0; t < file.tracks.size(); ++t) {
        const model::AnimeKeys& keys = file.tracks[t];
        // A track is skipped only when every key matches a default key byte for byte. sameBytes
        // compares bytes, so a key whose only difference is -0.0 in place of 0 is still written.
        if (std::all_of(keys.begin(), keys.end(), [&](const AnimeKey& k) { return model::sameBytes(k, unusedKey); }))
            continue;
        text += "\ntrack " + std::to_string(t) + "\n";
        for (int k = 0; k < model::kKeysPerTrack; ++k) {
            if (!model::sameBytes(keys[k], unusedKey)) text += keyLine(k, keys[k]);
        }
    }
    return text;
}

model::AnimeFile animeFileOfText(const std::vector<TextLine>& lines) {
    model::AnimeFile file;
    std::string modelName, modelNameTail;
    const TextLine* modelNameLine = nullptr;
    bool hasLastIndex = false;
    // Maps each track index to the line that first named it and the track's keys. The map is
    // ordered, so rbegin gives the highest index given.
    std::map<std::int64_t, std::pair<std::size_t, model::AnimeKeys>> tracks;
    // Null until the first track line. After that, every line belongs to the current track.
    model::AnimeKeys* track = nullptr;
    std::set<int> keysSeen;
    for (const TextLine& line : lines) {
        const std::string& field = line.words[0];
        if (field == "track") {
            if (line.words.size() != 2) throw TextError(line.number, "track takes 1 value");
            const std::int64_t index = parseInteger(line, line.words[1], 0, model::kMaxTracks - 1);
            const auto [at, fresh] = tracks.try_emplace(index, line.number, model::AnimeKeys{});
            if (!fresh) {
                throw TextError(line.number, "track " + line.words[1] + " is given twice (first on line " +
                                                 std::to_string(at->second.first) + ")");
            }
            track = &at->second.second;
            // Key indexes only have to be unique within their own track.
            keysSeen.clear();
        } else if (track != nullptr) {
            if (field != "key") throw TextError(line.number, "a track holds only key lines");
            const auto [index, key] = keyOf(line);
            if (!keysSeen.insert(index).second)
                throw TextError(line.number, "key " + std::to_string(index) + " is given twice in this track");
            (*track)[index] = key;
        } else if (field == "version") {
            file.version = int32Of(line);
        } else if (field == "modelName") {
            if (line.words.size() != 2) throw TextError(line.number, "modelName takes 1 value");
            modelName = unquoteName(line, line.words[1]);
            // The line is kept so that nameFieldOf can report errors at it; it points into lines,
            // which outlives this call.
            modelNameLine = &line;
        } else if (field == "modelNameTail") {
            modelNameTail = parseHexBytes(line, 1);
        } else if (field == "lastTrackIndex") {
            file.lastTrackIndex = int32Of(line);
            hasLastIndex = true;
        } else if (field == "unused") {
            file.unused = int32Of(line);
        } else if (field == "frameCount") {
            file.frameCount = int32Of(line);
        } else if (field == "trailing") {
            // Trailing lines append in the order they come.
            file.trailing += parseHexBytes(line, 1);
        } else {
            throw TextError(line.number,
                            "an animation file has no field " + field + " (tracks begin with \"track N\")");
        }
    }
    if (!hasLastIndex) throw TextError(1, "lastTrackIndex is missing");
    // The name and its tail are joined only after every line is read, so either line may come
    // first.
    file.modelName = nameFieldOf(modelNameLine ? modelNameLine->number : 1, modelName, modelNameTail);

    // With tracks 0 and 3 given and lastTrackIndex 5, the count is 6. With lastTrackIndex 2, track
    // 3 is refused at its own line. If lastTrackIndex lies outside 0 … kMaxTracks − 1, the count
    // comes only from the tracks given.
    std::int64_t trackCount = tracks.empty() ? 0 : tracks.rbegin()->first + 1;
    if (file.lastTrackIndex >= 0 && file.lastTrackIndex < model::kMaxTracks) {
        if (trackCount > file.lastTrackIndex + 1) {
            throw TextError(tracks.rbegin()->second.first,
                            "track " + std::to_string(tracks.rbegin()->first) + " is past lastTrackIndex");
        }
        trackCount = file.lastTrackIndex + 1;
    }
    // Tracks the text never names stay filled with default keys.
    file.tracks.assign(static_cast<std::size_t>(trackCount), model::AnimeKeys{});
    for (const auto& [index, entry] : tracks) file.tracks[index] = entry.second;
    return file;
}

}  // namespace modeltext
