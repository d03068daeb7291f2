/*
 * Converts between part files and their text. partFileText writes the header fields, then any
 * trailing bytes as hex lines, then one "part N" block per record. partFileOfText sorts the lines
 * into header fields and per-index blocks, then builds a PartRecord from each block with recordOf.
 * Indices with no block keep a default PartRecord. Any error is thrown as a TextError that carries
 * the offending line number.
 */
#include "tools/modeltext/part_text.h"

#include <algorithm>
#include <functional>
#include <map>

namespace modeltext {
namespace {

using model::Float3;
using model::NameField;
using model::PartRecord;

// With onlyWhenSet, a vector equal to a zero Float3 under sameBytes is not written at all.
void appendFloat3(std::string& text, const char* name, const Float3& v, bool onlyWhenSet = false) {
    if (onlyWhenSet && model::sameBytes(v, Float3{})) return;
    text += std::string(name) + " " + formatFloat(v[0]) + " " + formatFloat(v[1]) + " " + formatFloat(v[2]) + "\n";
}

// Writes a Tail line only when the bytes after the name's NUL are not all empty, so reading the
// text back restores the whole field.
void appendName(std::string& text, const char* name, const NameField& field) {
    text += std::string(name) + " " + quoteName(model::nameText(field)) + "\n";
    const std::string_view tail = nameTail(field);
    if (!tail.empty()) text += std::string(name) + "Tail " + formatHexBytes(tail) + "\n";
}

// words[0] is the field name, so count values need count + 1 words; "pivot 1 2" fails with "pivot
// takes 3 values".
void expectValues(const TextLine& line, std::size_t count) {
    if (line.words.size() != count + 1) {
        throw TextError(line.number,
                        line.words[0] + " takes " + std::to_string(count) + " value" + (count == 1 ? "" : "s"));
    }
}

Float3 float3Of(const TextLine& line) {
    expectValues(line, 3);
    return {parseFloat(line, line.words[1]), parseFloat(line, line.words[2]), parseFloat(line, line.words[3])};
}

std::int32_t int32Of(const TextLine& line) {
    expectValues(line, 1);
    // Takes the full int32 range.
    return static_cast<std::int32_t>(parseInteger(line, line.words[1], INT32_MIN, INT32_MAX));
}

// A name and the bytes after its NUL together make the 257-byte field.
struct NameParts {
    std::string name;
    std::string tail;
    // The line nameFieldOf reports errors against; it stays the part's header line until a name or
    // xFileName line sets it.
    std::size_t line = 0;
};

// Each field may appear at most once per block, and seen keeps the line it was first given on so
// the error can cite it. An unknown field is an error. Fields never given keep the values of a
// default PartRecord.
PartRecord recordOf(const std::vector<const TextLine*>& lines, std::size_t headerLine) {
    PartRecord record;
    NameParts name{"", "", headerLine}, xFileName{"", "", headerLine};
    std::map<std::string, std::size_t> seen;
    for (const TextLine* line : lines) {
        const std::string& field = line->words[0];
        if (const auto [at, fresh] = seen.emplace(field, line->number); !fresh) {
            throw TextError(line->number,
                            field + " is given twice in this part (first on line " + std::to_string(at->second) + ")");
        }
        if (field == "used") {
            expectValues(*line, 1);
            // Limited to 0 … 255 because used is stored in a single byte.
            record.used = static_cast<std::uint8_t>(parseInteger(*line, line->words[1], 0, 255));
        } else if (field == "name" || field == "xFileName") {
            expectValues(*line, 1);
            NameParts& parts = field == "name" ? name : xFileName;
            parts.name = unquoteName(*line, line->words[1]);
            parts.line = line->number;
        } else if (field == "nameTail" || field == "xFileNameTail") {
            (field == "nameTail" ? name : xFileName).tail = parseHexBytes(*line, 1);
        } else if (field == "parent") {
            record.parent = int32Of(*line);
        } else if (field == "children") {
            expectValues(*line, model::kChildCount);
            for (int c = 0; c < model::kChildCount; ++c)
                record.children[c] =
                    static_cast<std::int32_t>(parseInteger(*line, line->words[c + 1], INT32_MIN, INT32_MAX));
        } else if (field == "axisX") {
            record.axisX = float3Of(*line);
        } else if (field == "axisY") {
            record.axisY = float3Of(*line);
        } else if (field == "axisZ") {
            record.axisZ = float3Of(*line);
        } else if (field == "baseRotation") {
            record.baseRotation = float3Of(*line);
        } else if (field == "animRotation") {
            record.animRotation = float3Of(*line);
        } else if (field == "pivot") {
            record.pivot = float3Of(*line);
        } else if (field == "position") {
            record.position = float3Of(*line);
        } else if (field == "jointPoint") {
            record.jointPoint = float3Of(*line);
        } else {
            throw TextError(line->number, "a part has no field " + field);
        }
    }
    // Names are joined with their tails only after every line is read, so the name and tail lines
    // may come in either order.
    record.name = nameFieldOf(name.line, name.name, name.tail);
    record.xFileName = nameFieldOf(xFileName.line, xFileName.name, xFileName.tail);
    return record;
}

}  // namespace

std::string partFileText(const model::PartFile& file) {
    std::string text = "format part\n";
    text += "lastPartIndex " + std::to_string(file.lastPartIndex) + "\n";
    text += "rootIndex " + std::to_string(file.rootIndex) + "\n";
    // Trailing bytes are split into lines of 32 bytes: 70 bytes give lines of 32, 32 and 6.
    for (std::size_t i = 0; i < file.trailing.size(); i += 32)
        text += "trailing " + formatHexBytes(std::string_view(file.trailing).substr(i, 32)) + "\n";
    for (std::size_t i = 0; i < file.records.size(); ++i) {
        const PartRecord& record = file.records[i];
        // A blank line comes before each part block.
        text += "\npart " + std::to_string(i) + "\n";
        text += "used " + std::to_string(record.used) + "\n";
        appendName(text, "name", record.name);
        appendName(text, "xFileName", record.xFileName);
        text += "parent " + std::to_string(record.parent) + "\n";
        text += "children";
        for (const std::int32_t child : record.children) {
            text += ' ';
            text += std::to_string(child);
        }
        text += "\n";
        appendFloat3(text, "axisX", record.axisX);
        appendFloat3(text, "axisY", record.axisY);
        appendFloat3(text, "axisZ", record.axisZ);
        appendFloat3(text, "baseRotation", record.baseRotation);
        // animRotation and jointPoint are written only when set; the rest always are.
        appendFloat3(text, "animRotation", record.animRotation, true);
        appendFloat3(text, "pivot", record.pivot);
        appendFloat3(text, "position", record.position);
        appendFloat3(text, "jointPoint", record.jointPoint, true);
    }
    return text;
}

model::PartFile partFileOfText(const std::vector<TextLine>& lines) {
    model::PartFile file;
    const TextLine* lastIndexLine = nullptr;
    const TextLine* rootLine = nullptr;
    // The lines of each part block, by part index.
    std::map<std::int64_t, std::pair<std::size_t, std::vector<const TextLine*>>> blocks;
    // Stays null until the first "part" line. From then on every non-"part" line joins the current
    // block, so header fields must come before the first part.
    std::vector<const TextLine*>* block = nullptr;
    for (const TextLine& line : lines) {
        const std::string& field = line.words[0];
        if (field == "part") {
            expectValues(line, 1);
            // A part index outside 0 … kMaxParts - 1 is an error.
            const std::int64_t index = parseInteger(line, line.words[1], 0, model::kMaxParts - 1);
            const auto [at, fresh] = blocks.try_emplace(index, line.number, std::vector<const TextLine*>{});
            if (!fresh) {
                throw TextError(line.number, "part " + line.words[1] + " is given twice (first on line " +
                                                 std::to_string(at->second.first) + ")");
            }
            block = &at->second.second;
        } else if (block != nullptr) {
            block->push_back(&line);
        } else if (field == "lastPartIndex") {
            file.lastPartIndex = int32Of(line);
            lastIndexLine = &line;
        } else if (field == "rootIndex") {
            file.rootIndex = int32Of(line);
            rootLine = &line;
        } else if (field == "trailing") {
            file.trailing += parseHexBytes(line, 1);
        } else {
            throw TextError(line.number, "a part file has no field " + field + " (parts begin with \"part N\")");
        }
    }
    if (lastIndexLine == nullptr) throw TextError(1, "lastPartIndex is missing");
    if (rootLine == nullptr) throw TextError(1, "rootIndex is missing");
    // All the records the header names; without a usable header, the parts given.
    std::int64_t recordCount = blocks.empty() ? 0 : blocks.rbegin()->first + 1;
    // A usable lastPartIndex fixes the record count and rejects blocks above it. For example,
    // lastPartIndex 4 with blocks 0 and 2 gives 5 records, with 1, 3 and 4 left default. An
    // unusable one, such as -1, leaves the count at the highest block plus one: 3 for blocks 0 and
    // 2.
    if (file.lastPartIndex >= 0 && file.lastPartIndex < model::kMaxParts) {
        if (recordCount > file.lastPartIndex + 1) {
            throw TextError(blocks.rbegin()->second.first,
                            "part " + std::to_string(blocks.rbegin()->first) + " is past lastPartIndex");
        }
        recordCount = file.lastPartIndex + 1;
    }
    file.records.resize(static_cast<std::size_t>(recordCount));
    // Every block index is below recordCount, so each index falls within the resized records.
    for (const auto& [index, entry] : blocks) file.records[index] = recordOf(entry.second, entry.first);
    return file;
}

}  // namespace modeltext
