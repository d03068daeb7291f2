#pragma once
// The part file: a model of up to 100 parts, as the file lays it out (little-endian, no padding):
//
//   lastPartIndex int32, rootIndex int32, then records 0 … lastPartIndex of 695 bytes each:
//   used uint8, name char[257], xFileName char[257], parent int32, children int32[20],
//   axisX, axisY, axisZ, baseRotation, animRotation (ignored), pivot, position, jointPoint
//   (ignored) float[3] each.
//
// The one definition of this layout: the runtime loads models through parsePartFile and the text
// tool decodes and encodes with it. Whatever follows the last record is kept as trailing bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/file_fields.h"

namespace model {

inline constexpr int kMaxParts = 100;
inline constexpr int kChildCount = 20;

namespace part_layout {
inline constexpr std::size_t kHeaderBytes = 8;
inline constexpr std::size_t kUsed = 0, kName = 1, kXFileName = 258, kParent = 515, kChildren = 519, kAxisX = 599,
                             kAxisY = 611, kAxisZ = 623, kBaseRotation = 635, kAnimRotation = 647, kPivot = 659,
                             kPosition = 671, kJointPoint = 683, kRecordBytes = 695;
}  // namespace part_layout

struct PartRecord {
    std::uint8_t used = 0;
    NameField name{};
    NameField xFileName{};
    std::int32_t parent = -1;
    std::array<std::int32_t, kChildCount> children = filledChildren();
    Float3 axisX{1, 0, 0}, axisY{0, 1, 0}, axisZ{0, 0, 1};
    Float3 baseRotation{};
    Float3 animRotation{};  // ignored by the runtime
    Float3 pivot{}, position{};
    Float3 jointPoint{};  // ignored by the runtime

    static constexpr std::array<std::int32_t, kChildCount> filledChildren() {
        std::array<std::int32_t, kChildCount> children{};
        children.fill(-1);
        return children;
    }
    bool operator==(const PartRecord&) const = default;
};

struct PartFile {
    std::int32_t lastPartIndex = 0;
    std::int32_t rootIndex = -1;
    std::vector<PartRecord> records;  // 0 … lastPartIndex
    std::string trailing;             // bytes after the last record
};

struct PartFileParse {
    PartFile file;
    std::string refusal;  // empty when the file is accepted
    std::size_t refusalOffset = 0;
    bool accepted() const { return refusal.empty(); }
};

// Reads a part file image. It is refused (with the reason and the offset it concerns) when
// lastPartIndex is outside 0 … 99, rootIndex outside -1 … 99, a parent or child outside -1 … 99,
// a name field has no NUL, or the bytes end before the last record.
PartFileParse parsePartFile(std::string_view bytes);
// The file image of a part file: the header, the records given, the trailing bytes.
std::string encodePartFile(const PartFile& file);

PartRecord decodePartRecord(const char* bytes);
void encodePartRecord(const PartRecord& record, char* bytes);

}  // namespace model
