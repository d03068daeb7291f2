/*
 * Converts part files between bytes and PartFile: an 8-byte header holding lastPartIndex and
 * rootIndex, then lastPartIndex + 1 fixed-size records at part_layout offsets. parsePartFile
 * checks the header, the length, each name's terminator and each index field. It stops at the
 * first problem, recording a reason and a byte offset. encodePartFile writes the header and the
 * records back and appends the stored trailing bytes, so anything after the records survives a
 * parse and encode.
 */
#include "model/part_file.h"

namespace model {
namespace {

namespace layout = part_layout;

Float3 loadFloat3(const char* bytes, std::size_t offset) {
    return loadField<Float3>(bytes, offset);
}

bool validPartIndex(std::int32_t index) {
    // -1 means no part; other values must index the part table.
    return index >= -1 && index < kMaxParts;
}

}  // namespace

// Reads the fields as stored and checks none of them; parsePartFile does the checks.
PartRecord decodePartRecord(const char* bytes) {
    PartRecord record;
    record.used = loadField<std::uint8_t>(bytes, layout::kUsed);
    record.name = loadField<NameField>(bytes, layout::kName);
    record.xFileName = loadField<NameField>(bytes, layout::kXFileName);
    record.parent = loadField<std::int32_t>(bytes, layout::kParent);
    record.children = loadField<std::array<std::int32_t, kChildCount>>(bytes, layout::kChildren);
    record.axisX = loadFloat3(bytes, layout::kAxisX);
    record.axisY = loadFloat3(bytes, layout::kAxisY);
    record.axisZ = loadFloat3(bytes, layout::kAxisZ);
    record.baseRotation = loadFloat3(bytes, layout::kBaseRotation);
    record.animRotation = loadFloat3(bytes, layout::kAnimRotation);
    record.pivot = loadFloat3(bytes, layout::kPivot);
    record.position = loadFloat3(bytes, layout::kPosition);
    record.jointPoint = loadFloat3(bytes, layout::kJointPoint);
    return record;
}

// Writes the same fields at the same offsets decodePartRecord reads them from.
void encodePartRecord(const PartRecord& record, char* bytes) {
    storeField(bytes, layout::kUsed, record.used);
    storeField(bytes, layout::kName, record.name);
    storeField(bytes, layout::kXFileName, record.xFileName);
    storeField(bytes, layout::kParent, record.parent);
    storeField(bytes, layout::kChildren, record.children);
    storeField(bytes, layout::kAxisX, record.axisX);
    storeField(bytes, layout::kAxisY, record.axisY);
    storeField(bytes, layout::kAxisZ, record.axisZ);
    storeField(bytes, layout::kBaseRotation, record.baseRotation);
    storeField(bytes, layout::kAnimRotation, record.animRotation);
    storeField(bytes, layout::kPivot, record.pivot);
    storeField(bytes, layout::kPosition, record.position);
    storeField(bytes, layout::kJointPoint, record.jointPoint);
}

PartFileParse parsePartFile(std::string_view bytes) {
    PartFileParse parse;
    // Returns a copy of parse, so a refused parse still holds the records decoded before the
    // refusal.
    const auto refuse = [&parse](std::size_t offset, std::string reason) {
        parse.refusal = std::move(reason);
        parse.refusalOffset = offset;
        return parse;
    };
    if (bytes.size() < layout::kHeaderBytes) {
        return refuse(0, "the file has " + std::to_string(bytes.size()) + " bytes, fewer than its 8-byte header");
    }
    PartFile& file = parse.file;
    file.lastPartIndex = loadField<std::int32_t>(bytes.data(), 0);
    file.rootIndex = loadField<std::int32_t>(bytes.data(), 4);
    // Zero is allowed, so every accepted file has at least one record.
    if (file.lastPartIndex < 0 || file.lastPartIndex >= kMaxParts)
        return refuse(0, "lastPartIndex " + std::to_string(file.lastPartIndex) + " is outside 0 … 99");
    if (!validPartIndex(file.rootIndex))
        return refuse(4, "rootIndex " + std::to_string(file.rootIndex) + " is outside -1 … 99");
    // Example: lastPartIndex 2 gives 3 records, so the file needs 8 + 3 × kRecordBytes bytes.
    const std::size_t recordCount = static_cast<std::size_t>(file.lastPartIndex) + 1;
    const std::size_t needed = layout::kHeaderBytes + recordCount * layout::kRecordBytes;
    if (bytes.size() < needed) {
        // The offset given is the file's end, where the missing bytes would begin.
        return refuse(bytes.size(), "the file has " + std::to_string(bytes.size()) + " bytes; its " +
                                        std::to_string(recordCount) + " records need " + std::to_string(needed));
    }
    file.records.reserve(recordCount);
    for (std::size_t i = 0; i < recordCount; ++i) {
        const std::size_t at = layout::kHeaderBytes + i * layout::kRecordBytes;
        const std::string part = "part " + std::to_string(i) + ": ";
        // Appended before its checks, so a refusal leaves the faulty record last in records.
        PartRecord& record = file.records.emplace_back(decodePartRecord(bytes.data() + at));
        if (!hasNul(record.name)) return refuse(at + layout::kName, part + "the name has no terminating NUL");
        if (!hasNul(record.xFileName))
            return refuse(at + layout::kXFileName, part + "xFileName has no terminating NUL");
        if (!validPartIndex(record.parent)) {
            return refuse(at + layout::kParent,
                          part + "parent " + std::to_string(record.parent) + " is outside -1 … 99");
        }
        for (int c = 0; c < kChildCount; ++c) {
            if (!validPartIndex(record.children[c])) {
                // Each child is a four-byte index, so child c sits 4 × c bytes into the children
                // field.
                return refuse(at + layout::kChildren + 4 * c, part + "child " + std::to_string(c) + " is " +
                                                                  std::to_string(record.children[c]) +
                                                                  ", outside -1 … 99");
            }
        }
    }
    // Whatever follows the last record is kept as it is.
    file.trailing = std::string(bytes.substr(needed));
    return parse;
}

std::string encodePartFile(const PartFile& file) {
    // The size comes from records.size(), not from lastPartIndex, and the buffer starts
    // zero-filled.
    std::string bytes(layout::kHeaderBytes + file.records.size() * layout::kRecordBytes, '\0');
    storeField(bytes.data(), 0, file.lastPartIndex);
    storeField(bytes.data(), 4, file.rootIndex);
    for (std::size_t i = 0; i < file.records.size(); ++i)
        encodePartRecord(file.records[i], bytes.data() + layout::kHeaderBytes + i * layout::kRecordBytes);
    return bytes + file.trailing;
}

}  // namespace model
