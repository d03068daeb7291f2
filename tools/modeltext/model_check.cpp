/*
 * Produces the report of `modeltext check`. checkFile sends a CheckKind to one of four checkers,
 * each of which runs the model library's own parser on the bytes and turns what it reads, or the
 * reason it refuses, into lines of text. Text formats (.x meshes and definitions) are cited by
 * line number, through lineOfOffset, and binary formats (part and animation files) by byte offset.
 * guessCheckKind picks the kind from the file name or the leading bytes when the command line does
 * not force one. The functions share no state.
 */
#include "tools/modeltext/model_check.h"

#include <algorithm>
#include <vector>

#include "model/anime_file.h"
#include "model/c_numbers.h"
#include "model/definition_text.h"
#include "model/file_fields.h"
#include "model/game_file_bytes.h"
#include "model/part_file.h"
#include "model/x_mesh.h"
#include "tools/modeltext/text_syntax.h"

namespace modeltext {
namespace {

// At most this many scan notes are listed; any further notes are only counted, in one summary
// line.
constexpr std::size_t kMaxNotesShown = 20;

// A case-sensitive suffix test: guessCheckKind lower-cases the name before calling it, but
// definitionMeaning passes the value as written.
bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Turns a byte offset into a "line N" label, so text-format messages point at lines rather than
// offsets.
std::string lineText(std::string_view text, std::size_t offset) {
    return "line " + std::to_string(model::lineOfOffset(text, offset));
}

// Input over kMaxXFileBytes is refused before any scan, and accepted stays false. Otherwise every
// note the scanner reports is collected in order through the callback, for the refusal reason or
// the listing.
CheckReport checkXMesh(std::string_view bytes) {
    CheckReport report;
    if (bytes.size() > model::kMaxXFileBytes) {
        report.text =
            "refused: larger than " + std::to_string(model::kMaxXFileBytes) + " bytes (read as an empty mesh)\n";
        return report;
    }
    std::vector<model::XMeshNote> notes;
    model::XMeshData mesh;
    model::MeshBuffer triangles;
    const bool scanned = model::scanXMesh(mesh, bytes, [&](const model::XMeshNote& note) { notes.push_back(note); });
    std::string& text = report.text;
    text = ".x mesh of " + std::to_string(mesh.lineCount) + " lines\n";
    if (!scanned) {
        // On a refused scan the first note marked empties is named as the reason; when no note is
        // marked, the last note is used.
        const auto refusal = std::find_if(notes.begin(), notes.end(), [](const auto& n) { return n.empties; });
        const model::XMeshNote& why = refusal != notes.end() ? *refusal : notes.back();
        text += "refused: " + lineText(bytes, why.offset) + ": " + why.text + "\n";
        return report;
    }
    // The triangle list is built at scale 1.0 only to count triangles and find the texture; 36
    // vertices, for example, report 12 triangles.
    model::buildTriangleList(mesh, triangles, 1.0f);
    report.accepted = true;
    text += std::to_string(mesh.positionCount) + " positions, " + std::to_string(mesh.faceCount) +
            " faces: " + std::to_string(triangles.vertexCount / 3) + " triangles\n";
    // Counts are clamped with max(…, 0), so a negative count prints as 0.
    text += std::to_string(std::max(mesh.materialCount, 0)) + " materials, " +
            std::to_string(std::max(mesh.faceMaterialCount, 0)) + " face materials\n";
    // Each material's ambient colour is shown as its face colour, and textureNames is read at the
    // same index m.
    for (std::size_t m = 0; m < mesh.materials.size(); ++m) {
        const model::D3DCOLORVALUE& c = mesh.materials[m].ambient;
        text += "  material " + std::to_string(m) + ": face colour " + formatFloat(c.r) + " " + formatFloat(c.g) + " " +
                formatFloat(c.b) + " " + formatFloat(c.a) +
                (mesh.textureNames[m].empty() ? std::string() : ", texture " + quoteName(mesh.textureNames[m])) + "\n";
    }
    text += std::to_string(std::max(mesh.normalCount, 0)) + " normals, " +
            std::to_string(std::max(mesh.normalFaceCount, 0)) + " normal faces, " +
            std::to_string(std::max(mesh.texCoordCount, 0)) + " texture coordinates\n";
    text +=
        "texture: " + (triangles.textureName.empty() ? std::string("none") : quoteName(triangles.textureName)) + "\n";
    // A note at offset 0 is labelled "note", because it has no line of its own to cite.
    for (std::size_t i = 0; i < notes.size() && i < kMaxNotesShown; ++i)
        text += (notes[i].offset == 0 ? std::string("note") : lineText(bytes, notes[i].offset)) + ": " + notes[i].text +
                "\n";
    // With 25 notes, for example, 20 are printed, followed by "and 5 notes more".
    if (notes.size() > kMaxNotesShown) text += "and " + std::to_string(notes.size() - kMaxNotesShown) + " notes more\n";
    return report;
}

// Negative child slots are skipped: children {3, -1, 5, -1, …} list as "3 5", and all negative
// give "none".
std::string partList(const std::array<std::int32_t, model::kChildCount>& children) {
    std::string list;
    for (const std::int32_t child : children) {
        if (child < 0) continue;
        if (!list.empty()) list += ' ';
        list += std::to_string(child);
    }
    return list.empty() ? "none" : list;
}

// A refusal cites parse.refusalOffset as a byte offset. A part shows a mesh only when used is
// exactly 1 and its xFileName text is not empty.
CheckReport checkPart(std::string_view bytes) {
    CheckReport report;
    const model::PartFileParse parse = model::parsePartFile(bytes);
    if (!parse.accepted()) {
        report.text = "part file refused: offset " + std::to_string(parse.refusalOffset) + ": " + parse.refusal + "\n";
        return report;
    }
    report.accepted = true;
    const model::PartFile& file = parse.file;
    std::string& text = report.text;
    text =
        "part file: " + std::to_string(file.records.size()) + " parts, root " + std::to_string(file.rootIndex) + "\n";
    for (std::size_t i = 0; i < file.records.size(); ++i) {
        const model::PartRecord& r = file.records[i];
        const std::string_view xFile = model::nameText(r.xFileName);
        text += "  part " + std::to_string(i) + " " + quoteName(model::nameText(r.name)) + ": " +
                (r.used == 1 ? "used" : "unused") + ", " +
                (r.used == 1 && !xFile.empty() ? "mesh " + quoteName(xFile) : std::string("no mesh")) + ", parent " +
                std::to_string(r.parent) + ", children " + partList(r.children) + "\n";
    }
    // Bytes after the records are reported only by count.
    if (!file.trailing.empty())
        text += std::to_string(file.trailing.size()) + " bytes after the records are not read\n";
    return report;
}

// The refusal text tells a BadVersion refusal, which leaves the set as it was, apart from every
// other refusal, which empties it.
CheckReport checkAnime(std::string_view bytes) {
    CheckReport report;
    const model::AnimeFileParse parse = model::parseAnimeFile(bytes);
    if (!parse.accepted()) {
        report.text = std::string("animation file refused") +
                      (parse.status == model::AnimeFileParse::Status::BadVersion ? " (the set stays as it was)"
                                                                                 : " (the set is emptied)") +
                      ": offset " + std::to_string(parse.refusalOffset) + ": " + parse.refusal + "\n";
        return report;
    }
    report.accepted = true;
    const model::AnimeFile& file = parse.file;
    std::string& text = report.text;
    text = "animation file for the model " + quoteName(model::nameText(file.modelName)) +
           " (it must match the part file's name, letter case aside): tracks 0 … " +
           std::to_string(file.lastTrackIndex) + ", frameCount " + std::to_string(file.frameCount) + "\n";
    for (std::size_t t = 0; t < file.tracks.size(); ++t) {
        const model::AnimeKeys& keys = file.tracks[t];
        // Keys are counted up to the first negative frame or kKeysPerTrack, whichever comes first.
        // For example, frames 0, 10, 20, -1 give "3 keys, frames 0 … 20". Tracks with no keys are
        // left out.
        int count = 0;
        while (count < model::kKeysPerTrack && keys[count].frame >= 0) ++count;
        if (count == 0) continue;
        text += "  track " + std::to_string(t) + ": " + std::to_string(count) + " keys, frames " +
                std::to_string(keys[0].frame) + " … " + std::to_string(keys[count - 1].frame) +
                " (animated only when part " + std::to_string(t) + " is used)\n";
    }
    return report;
}

// Explains one definition entry by its key. MODEL tests for a bare "mdl" suffix, case-sensitive.
// For BOX, axes beyond entry.count print as 0, so count 2 gives the offset "x 0 0". For ANIME, the
// set must lie in 0 … 29 and needs a non-empty second value.
std::string definitionMeaning(const model::DefinitionEntry& entry) {
    const auto& v = entry.values;
    if (entry.key == "MODEL") {
        const bool partFile = endsWith(v[0], "mdl");
        return "the model " + quoteName(v[0]) + (partFile ? ", a part file" : ", an .x file on the dummy model");
    }
    if (entry.key == "SCALE") return "scale " + formatFloat(model::textToFloat(v[0]));
    if (entry.key == "BOX") {
        std::string offset;
        for (int axis = 1; axis <= 3; ++axis) {
            offset += ' ';
            offset += formatFloat(entry.count > axis ? model::textToFloat(v[axis]) : 0.0f);
        }
        return "the collision mesh " + quoteName(v[0]) + ", offset" + offset + " (OBJECT and CHARA)";
    }
    if (entry.key == "ANIME") {
        const std::int32_t index = model::textToInt(v[0]);
        if (index < 0 || index >= 30) return "ignored: animation set " + v[0] + " is outside 0 … 29";
        if (entry.count < 2 || v[1].empty()) return "ignored: no animation file name";
        return "animation set " + std::to_string(index) + ": " + quoteName(v[1]) + " (CHARA)";
    }
    return "unknown key " + quoteName(entry.key) + ": ignored";
}

// Only the size limit refuses a definition. Unknown keys, an unterminated entry or a missing MODEL
// are all reported, yet accepted stays true.
CheckReport checkDefinition(std::string_view bytes) {
    CheckReport report;
    if (bytes.size() > model::kMaxDefinitionBytes) {
        report.text =
            "refused: a definition larger than " + std::to_string(model::kMaxDefinitionBytes) + " bytes is not read\n";
        return report;
    }
    report.accepted = true;
    const model::DefinitionText definition = model::parseDefinitionText(bytes);
    std::string& text = report.text;
    text = "model definition: " + std::to_string(definition.entries.size()) + " entries\n";
    bool hasModel = false;
    for (const model::DefinitionEntry& entry : definition.entries) {
        // Records whether any entry anywhere in the file has the key MODEL, for the closing
        // warning.
        hasModel = hasModel || entry.key == "MODEL";
        text += lineText(bytes, entry.offset) + ": " + definitionMeaning(entry) + "\n";
    }
    if (definition.unterminatedOffset != std::string_view::npos)
        text += lineText(bytes, definition.unterminatedOffset) + ": an entry without ']' is ignored\n";
    if (!hasModel) text += "no MODEL: the model is empty (OBJECTBASE fails to build; CHARA loads empty)\n";
    return report;
}

}  // namespace

// Tests run in this order: .x or a leading "xof ", then .mdl, then .anm or four leading bytes 1 0
// 0 0. So "Body.X" is a mesh, and a .mdl file that starts "xof " is checked as a mesh.
CheckKind guessCheckKind(std::string_view fileName, std::string_view bytes) {
    const std::string name = model::lowerCaseBytes(fileName);
    if (endsWith(name, ".x") || bytes.substr(0, 4) == "xof ") return CheckKind::XMesh;
    if (endsWith(name, ".mdl")) return CheckKind::Part;
    if (endsWith(name, ".anm") || bytes.substr(0, 4) == std::string_view("\1\0\0\0", 4)) return CheckKind::Anime;
    return CheckKind::Definition;
}

// Definition breaks to the return after the switch, which also serves any value outside the four
// cases.
CheckReport checkFile(CheckKind kind, std::string_view bytes) {
    switch (kind) {
        case CheckKind::XMesh:
            return checkXMesh(bytes);
        case CheckKind::Part:
            return checkPart(bytes);
        case CheckKind::Anime:
            return checkAnime(bytes);
        case CheckKind::Definition:
            break;
    }
    return checkDefinition(bytes);
}

}  // namespace modeltext
